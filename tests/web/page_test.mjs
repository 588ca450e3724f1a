// Plays the web build in the system's headless Chromium at a phone's size, with touch:
//   node page_test.mjs <page dir> [<out dir>]
// Serves the page on 127.0.0.1, waits for the first frame, checks the picture is drawn (at the screen's pixels when
// asked, at the picture's own on this software-drawn GPU), starts a run with a tap,
// swings until the score rises, hides the tab (the game pauses and saves), lets the run end and books it, reloads
// and checks the saved values survived, then damages the save and checks it is moved aside. Prints the load time,
// the frame times over 10 s and one closing line "web: N passed, N failed".
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const pageDir = path.resolve(process.argv[2] || '');
const outDir = path.resolve(process.argv[3] || path.join(pageDir, '..', 'page-test'));
const chromium = process.env.RS_CHROMIUM || '/usr/bin/chromium';
const W = 540, H = 960;  // the game's picture in pixels

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A small static server: the page, its program and its data, nothing else.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// RGBA pixels of a PNG as Chromium writes it (8-bit RGB or RGBA, not interlaced).
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a; else if (filter === 2) p = b; else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, data: out };
}

// How much of a picture is drawn: the share of pixels that are not near-black, and how many colours it has.
// And how sharp it is: the neighbours across a row that differ by more than 130 of 255 in a colour. A picture of
// 540 pixels blown up to a 3x phone's 1170 spreads every edge over two pixels or more, so it has none.
function pictureStats(png) {
  const img = decodePng(png);
  const colours = new Set();
  let lit = 0, sharp = 0;
  for (let i = 0; i < img.data.length; i += 4) {
    const r = img.data[i], g = img.data[i + 1], b = img.data[i + 2];
    if (r + g + b > 60) lit++;
    colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
  }
  // The outer pixels are left out: the picture's edge against the bars is sharp however it is drawn.
  for (let y = 8; y < img.height - 8; y++) {
    for (let x = 8; x < img.width - 9; x++) {
      const i = (y * img.width + x) * 4;
      if (Math.max(...[0, 1, 2].map((k) => Math.abs(img.data[i + k] - img.data[i + 4 + k]))) > 130) sharp++;
    }
  }
  return { lit: lit / (img.width * img.height), colours: colours.size, sharp };
}

// Runs `fn(arg)` in the page as its own script would. puppeteer's page.evaluate counts as a user gesture, which
// would let the page start its sound with no touch at all and hide a page that never starts it.
const sessions = new WeakMap();
async function inPage(page, fn, arg) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`,
    awaitPromise: true, returnByValue: true, userGesture: false,
  });
  if (r.exceptionDetails) throw new Error((r.exceptionDetails.exception || {}).description || r.exceptionDetails.text);
  return r.result.value;
}

// Polls `fn(arg)` until it is true; a page being reloaded answers with an error, which counts as not yet.
async function inPageUntil(page, fn, timeoutMs, arg) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await inPage(page, fn, arg).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${fn}`);
    await sleep(50);
  }
}

const report = (page) => inPage(page, () => {
  const p = Module._rs_report();
  const text = UTF8ToString(p);
  Module._rs_free(p);
  return JSON.parse(text);
});

async function waitFor(page, what, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const r = await report(page);
    if (test(r)) return r;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// The page's canvas box in CSS pixels; a picture pixel maps into it.
async function toPage(page, x, y) {
  const box = await inPage(page, () => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  return [box[0] + x / W * box[2], box[1] + y / H * box[3]];
}

async function hold(page, x, y, ms) {
  const [px, py] = await toPage(page, x, y);
  await page.touchscreen.touchStart(px, py);
  await sleep(ms);
  await page.touchscreen.touchEnd();
}

// The lowest planet on screen above the character (the e2e tests aim the same way).
function planetToAim(game) {
  let best = null;
  for (const f of game.field || []) {
    if (!f.screen || f.tag !== 'DamageObject' || f.name !== 'Planet') continue;
    if (f.screen[1] < 120 || f.screen[1] > 900 || f.position[1] <= game.characterPos[1]) continue;
    if (!best || f.position[1] < best.position[1]) best = f;
  }
  return best;
}

// Frame figures from the page's own record: work per animation frame and the time between frames, in ms.
async function frameTimes(page, seconds) {
  const since = await inPage(page, () => performance.now());
  await sleep(seconds * 1000);
  const frames = await inPage(page, (t) => rs.frames.filter((f) => f[0] >= t), since);
  const pick = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };
  const work = frames.map((f) => f[1]);
  const gaps = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
  return { since, frames: frames.length, workMedian: pick(work, 0.5), workP99: pick(work, 0.99), gapMedian: pick(gaps, 0.5), gapP99: pick(gaps, 0.99) };
}

// The tab hidden or shown, as the browser tells the page.
const setHidden = (page, hidden) => inPage(page, (h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// Resolves once the save folder has been copied to IndexedDB after everything written so far.
async function savesStored(page, after) {
  await inPageUntil(page, (n) => (Module.rsSaves || 0) > n && !Module.rsSyncing, 10000, after);
}

// Resolves once no copy is running: a commit starts one right after its frame, so after a short wait every commit
// so far is stored.
async function savesSettled(page) {
  await sleep(200);
  await inPageUntil(page, () => (Module.rsSaves || 0) > 0 && !Module.rsSyncing, 10000);
}

// Puts `bytes` in place of the save file and stores the folder. The frames stop first, so the game, which holds
// the file open, writes nothing in between; the page is reloaded next.
async function replaceSave(page, bytes) {
  const saves = await inPage(page, () => { Module.pauseMainLoop(); return Module.rsSaves || 0; });
  await savesSettled(page);
  await inPage(page, (b) => {
    FS.writeFile('/save/save.db', new Uint8Array(b));
    FS.syncfs(false, () => { Module.rsSaves = (Module.rsSaves || 0) + 1; });
  }, [...bytes]);
  await savesStored(page, saves);
}

// Taps the result's share button with the page's share set up by `prepare` and waits for the share to be done
// as `expected` says (see rsShare in index.html).
async function shareOnce(page, expected, prepare) {
  await inPage(page, prepare);
  const before = (await inPage(page, () => rs.shares)).length;
  // The button may still be coming in: pressed again until a share comes (a press while one is under way
  // starts that one over, so there is never a second).
  for (let tries = 0; tries < 4; tries++) {
    const button = (await report(page)).game.pickTargets.Share_Button;
    if (!button) return false;
    const [px, py] = await toPage(page, button[0], button[1]);
    await page.mouse.click(px, py, { delay: 100 });
    if (await inPageUntil(page, (n) => rs.shares.length > n, 6000, before).then(() => true, () => false)) break;
  }
  await sleep(500);
  const shares = await inPage(page, () => rs.shares);
  return shares.length === before + 1 && shares[before] === expected;
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error(`no page in ${pageDir}; run ./web.sh first`);
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rs-page-'));
  // A phone browser's rule for sound: a page's audio starts only from a user gesture.
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) errors.push(m.text()); });
    await page.emulate({
      viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
    });

    // Load: the data arrives, the first frame is drawn, the picture fills a 9:16 box centred on the screen. The
    // screen's pixels are asked for: Chromium draws WebGL in software here, where the page would take fewer.
    await page.goto(url + '?pixels=screen');
    await inPageUntil(page, () => rs.firstFrameAt !== null, 60000);
    const load = await inPage(page, () => ({ ready: rs.readyAt, firstFrame: rs.firstFrameAt, loaded: rs.loaded, bar: !!document.getElementById('loading') }));
    console.log(`load: data and program ready ${load.ready.toFixed(0)} ms, first frame ${load.firstFrame.toFixed(0)} ms after navigation`);
    check(load.loaded === 1 && !load.bar, 'the loading bar filled with the download and is gone after the first frame');
    const box = await inPage(page, () => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    check(Math.abs(box[2] - 390) < 1 && Math.abs(box[3] / box[2] - 16 / 9) < 0.01 && Math.abs(box[1] * 2 + box[3] - 844) < 1,
      'the picture is letterboxed 9:16 across the width and centred', box.map((v) => v.toFixed(1)).join(' '));
    await sleep(500);
    const shot = Buffer.from(await page.screenshot({ clip: { x: box[0], y: box[1], width: box[2], height: box[3] } }));
    fs.writeFileSync(path.join(outDir, 'title.png'), shot);
    const pic = pictureStats(shot);
    check(pic.lit > 0.3 && pic.colours > 50, 'the canvas shows the title picture', `${(pic.lit * 100).toFixed(0)}% lit, ${pic.colours} colours`);
    const canvas = await inPage(page, () => [Module.canvas.width, Module.canvas.height]);
    check(pic.sharp > 50 && canvas[0] >= 1169, 'the picture is drawn at the screen\'s pixels, not blown up',
      `${pic.sharp} sharp edges, canvas ${canvas.join('x')}`);

    // A save from elsewhere (the desktop's file format) of a player past the guided first run, with a low high
    // score, so this run beats it and the game writes a new one. The store's own table layout (a change to it makes the game move this file aside); the
    // game keeps its 64-bit counters as decimal text.
    const seedFile = path.join(profile, 'seed.db');
    execFileSync('python3', ['-c', `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID")
db.executemany("INSERT INTO kv(key, type, sval) VALUES(?, 2, ?)", [("HighScore", "0"), ("Coin", "7")])
db.execute("INSERT INTO kv(key, type, ival) VALUES('Tutorial', 0, 0)")
db.commit()`, seedFile]);
    await replaceSave(page, fs.readFileSync(seedFile));
    // From here on the page picks its pixels itself: the picture's own on a GPU drawn in software.
    await page.goto(url);
    await inPageUntil(page, () => rs.firstFrameAt !== null, 60000);
    const gpu = await inPage(page, () => ({ name: rs.gpu, software: rs.softwareGpu, size: [Module.canvas.width, Module.canvas.height] }));
    check(gpu.software && gpu.size[0] === 540 && gpu.size[1] === 960, 'on a GPU drawn in software the canvas has the picture\'s own pixels',
      `${gpu.size.join('x')} on ${gpu.name}`);
    let r = await waitFor(page, 'the title', (x) => x.game.StartPlayGameStatus === 'Wait', 10000).catch(() => report(page));
    check(r.store.HighScore === '0' && r.store.Coin === '7', 'a save from the desktop is read', `HighScore ${r.store.HighScore}, Coin ${r.store.Coin}`);
    check(r.game.StartPlayGameStatus === 'Wait' && r.game.score === 0, 'the title waits for a touch');
    const audioBefore = await inPage(page, () => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    // What the page plays: the loudest sample of each block the mixer hands the browser.
    await inPage(page, () => {
      const node = Module.SDL2.audio.scriptProcessorNode, fill = node.onaudioprocess;
      rs.peaks = [];
      node.onaudioprocess = (e) => {
        fill(e);
        rs.peaks.push([performance.now(), e.outputBuffer.getChannelData(0).reduce((m, v) => Math.max(m, Math.abs(v)), 0)]);
      };
    });

    // A tap at the centre starts the run (after the title's short guard against touches left over from before) and sets her first anchor there; holding swings her up.
    await sleep(1000);
    await hold(page, W / 2, H / 2, 700);
    r = await waitFor(page, 'the run to start', (x) => x.game.StartPlayGameStatus === 'GameStart', 5000);
    check(r.game.events.StartSetAnchor >= 1, 'the first touch starts the run and sets the anchor');
    // Held back until the touch, which is no gesture before the finger lifts.
    await sleep(100);
    const audioAfter = await inPage(page, () => Module.SDL2.audioContext.state);
    check(audioBefore === 'suspended' && audioAfter === 'running', 'sound starts with the first touch, not before',
      `${audioBefore} -> ${audioAfter}`);

    // Aim at the nearest planet above her and hold until one is cleared.
    let score = 0;
    for (let tries = 0; tries < 8 && score === 0; tries++) {
      const planet = planetToAim(r.game);
      if (planet) await hold(page, planet.screen[0], planet.screen[1], 1500);
      else await sleep(300);
      r = await report(page);
      score = r.game.score;
    }
    check(score > 0, 'holding on a planet swings her round it and the score rises', `score ${score}`);
    await page.screenshot({ path: path.join(outDir, 'play.png') });

    // Hiding the tab stops the sound and stores the save folder at once (no frames come while it is hidden);
    // showing it again brings the sound back.
    let saves = await inPage(page, () => Module.rsSaves || 0);
    await setHidden(page, true);
    await savesStored(page, saves);
    const hiddenSound = await inPage(page, () => Module.SDL2.audioContext.state);
    await setHidden(page, false);
    await sleep(100);
    const shownSound = await inPage(page, () => Module.SDL2.audioContext.state);
    check(hiddenSound === 'suspended' && shownSound === 'running', 'a hidden tab pauses the sound and stores the save',
      `${hiddenSound} -> ${shownSound}`);

    // Frame time while the run goes on (she stands still: meteors come).
    const ft = await frameTimes(page, 10);
    console.log(`frames: ${ft.frames} in 10 s; work per frame median ${ft.workMedian.toFixed(2)} ms, p99 ${ft.workP99.toFixed(2)} ms; ` +
      `between frames median ${ft.gapMedian.toFixed(2)} ms, p99 ${ft.gapP99.toFixed(2)} ms`);
    fs.writeFileSync(path.join(outDir, 'frames.json'), JSON.stringify(ft, null, 2));
    // Chromium draws WebGL in software here, at the picture's 540x960 pixels: on this busy machine the run has
    // shown 209 to 451 frames in 10 s (load 18 to 47); at the screen's 1170x2079 the title showed a third as many.
    // The count says the page goes on drawing; the figures above say how fast.
    check(ft.frames > 100, 'the page keeps drawing frames', `${ft.frames} in 10 s`);
    // The music (packed smaller than the desktop's and decoded by the game) goes on under the effects: every
    // second of the 10 has sound in it, the quietest second's loudest sample is said.
    const quietest = await inPage(page, (t) => {
      const loudest = new Array(10).fill(0);
      for (const [at, peak] of rs.peaks) {
        const s = Math.floor((at - t) / 1000);
        if (s >= 0 && s < 10) loudest[s] = Math.max(loudest[s], peak);
      }
      return Math.min(...loudest);
    }, ft.since);
    check(quietest > 0.02, 'the music plays on through the run', `quietest second's peak ${quietest.toFixed(3)} of full scale`);

    // Standing still ends the run; past the continue offer the result books it (the play count is part of it).
    r = await waitFor(page, 'the continue offer', (x) => x.game.pickTargets && x.game.pickTargets.Next_button, 90000);
    // The buttons slide in: press once they stand still, with the mouse this time (it is the same pointer).
    await sleep(1500);
    for (let tries = 0; tries < 5; tries++) {
      r = await report(page);
      const next = r.game.pickTargets.Next_button;
      if (!next) break;
      const [px, py] = await toPage(page, next[0], next[1]);
      await page.mouse.click(px, py, { delay: 150 });
      await sleep(700);
    }
    r = await waitFor(page, 'the result', (x) => x.store.PlayCount >= 1 && !(x.game.pickTargets || {}).Next_button, 10000)
      .catch(() => null);
    if (!check(r !== null, 'a mouse click on the offer\'s next button opens the result')) return;
    await savesSettled(page);
    const booked = (await report(page)).store;
    check(booked.PlayCount === 1 && Number(booked.TotalScore) >= score && Number(booked.HighScore) >= score && Number(booked.Coin) >= 7,
      'the result books the run', `PlayCount ${booked.PlayCount}, TotalScore ${booked.TotalScore}, HighScore ${booked.HighScore}, Coin ${booked.Coin}`);

    // Sharing the result, once as a phone does it (a share sheet, stood in for here: this browser has none) and
    // once as a desktop browser without one: the picture is downloaded. Neither keeps anything in the save folder.
    const downloads = fs.mkdtempSync(path.join(profile, 'downloads-'));
    await (await browser.target().createCDPSession()).send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const sheet = await shareOnce(page, 'sheet', () => {
      navigator.canShare = (d) => Array.isArray(d.files);
      navigator.share = async (d) => { rs.sheetGot = { files: (d.files || []).map((f) => [f.name, f.type, f.size]), text: d.text }; };
    });
    const got = sheet && await inPage(page, () => rs.sheetGot);
    check(got && got.files.length === 1 && got.files[0][1] === 'image/png' && got.files[0][2] > 1000 && /^Score:\d+/.test(got.text),
      'a share sheet gets the result\'s picture and text', got ? `${JSON.stringify(got.files)}, text ${JSON.stringify(got.text.split('\n')[0])}` : 'not asked');
    const downloaded = await shareOnce(page, 'download', () => { navigator.share = undefined; });
    const file = path.join(downloads, 'princess-swing.png');
    for (let i = 0; i < 50 && !fs.existsSync(file); i++) await sleep(100);
    const bytes = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
    const saveFolder = await inPage(page, () => FS.readdir('/save'));
    check(downloaded && bytes.subarray(1, 4).toString() === 'PNG' && got && bytes.length === got.files[0][2] && !saveFolder.includes('shared'),
      'without a share sheet the picture is downloaded, and the save folder keeps no copies', `${bytes.length} bytes; /save: ${saveFolder.filter((f) => f[0] !== '.').join(' ')}`);

    // A reload reads the same store back from IndexedDB.
    await page.reload();
    await inPageUntil(page, () => rs.firstFrameAt !== null, 60000);
    const again = (await report(page)).store;
    check(again.HighScore === booked.HighScore && again.Coin === booked.Coin, 'high score and coins survive a reload',
      `HighScore ${again.HighScore}, Coin ${again.Coin}`);
    const differ = Object.keys({ ...booked, ...again }).filter((k) => JSON.stringify(booked[k]) !== JSON.stringify(again[k]) && k !== 'LoginDate' && k !== 'LastLoginTime');
    check(again.PlayCount === 1 && again.TotalScore === booked.TotalScore, 'the booked run survives a reload', differ.length ? `changed: ${differ.join(', ')}` : '');

    // A damaged save is moved aside and the game starts afresh, as on the desktop.
    await replaceSave(page, Buffer.from('this is not a database, only some bytes that were written over it'.repeat(80)));
    await page.reload();
    await inPageUntil(page, () => rs.firstFrameAt !== null, 60000);
    const files = await inPage(page, () => FS.readdir('/save'));
    const fresh = (await report(page)).store;
    check(files.includes('save.db.corrupt-1') && fresh.PlayCount === undefined,
      'a damaged save is moved aside and a fresh one used', files.filter((f) => f[0] !== '.').join(' '));
    check(errors.length === 0, 'no errors on the page', errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { check(false, 'the page test ran to the end', e.message); })
  .finally(() => { console.log(`web: ${passed} passed, ${failed} failed`); process.exit(failed ? 1 : 0); });
