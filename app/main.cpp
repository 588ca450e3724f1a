// The game program: command line, window or headless run, the frame loop, the report.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_pause.h"
#include "app/build_id.h"
#include "app/frame_loop.h"
#include "app/frame_times.h"
#include "app/options.h"
#include "app/sdl_pointer.h"
#include "content/scenes/demo.h"
#include "content/scenes/report.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/picking.h"
#include "engine/render/renderer.h"
#include "engine/services/service_host.h"
#include "engine/services/services.h"
#include "engine/storage/sqlite_store.h"
#include "game/core/game_trace.h"
#include "game/data/save_data.h"
#include "tools/autoplay/auto_player.h"

#ifdef __EMSCRIPTEN__
#include "app/web_platform.h"
#endif

namespace {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// As early as the program's own code runs (the libraries are loaded by then).
const double kProgramStart = steadySeconds();

// The web build mixes at the rate of its packed sound files, so nothing is resampled at load.
#ifdef RS_AUDIO_RATE
constexpr int kMixRate = RS_AUDIO_RATE;
#else
constexpr int kMixRate = eng::Audio::kSampleRate;
#endif

// Replays a recorded script and/or records what the live source gives.
class ScriptedPointer final : public eng::PointerSource {
 public:
  eng::PointerScript script;
  eng::PointerSource* live = nullptr;  // the window's pointer, if any
  eng::PointerScript* record = nullptr;
  bool replay = false;
  eng::PointerSample sample(long long frame) override {
    eng::PointerSample s = replay ? script.sampleAt(frame) : live ? live->sample(frame) : eng::PointerSample{};
    if (record) record->record(frame, s);
    return s;
  }
};

// Headless runs (and --now) see a calendar that starts at a fixed time and moves with the game's real time, so
// headless reports repeat bit for bit.
class RunCalendar final : public eng::Calendar {
 public:
  RunCalendar(const eng::Engine& e, eng::DateTime start) : e_(e), start_(start) {}
  eng::DateTime now() const override {
    return start_.addSeconds(static_cast<std::int64_t>(e_.time().realtimeSinceStartup));
  }
 private:
  const eng::Engine& e_;
  eng::DateTime start_;
};

// The --screenshot frames, in frame order, each written right after its frame.
class Screenshots {
 public:
  explicit Screenshots(std::vector<app::Screenshot> shots) : shots_(std::move(shots)) {
    std::sort(shots_.begin(), shots_.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
  }
  // True if `frame` is a shot or close enough before one for trails and particles to build up.
  bool needsPicture(long long frame) const {
    constexpr long long kFramesBeforeShot = 90;
    return next_ < shots_.size() && shots_[next_].frame - frame <= kFramesBeforeShot;
  }
  bool isShot(long long frame) const { return next_ < shots_.size() && shots_[next_].frame == frame; }
  void afterFrame(eng::Renderer& render, long long frame) {
    while (next_ < shots_.size() && shots_[next_].frame <= frame) {
      if (shots_[next_].frame == frame && !render.captureToPng(shots_[next_].path))
        eng::log::warn("could not write the screenshot " + shots_[next_].path);
      ++next_;
    }
  }
  void reportMissed(long long lastFrame) const {
    for (size_t i = next_; i < shots_.size(); ++i)
      std::fprintf(stderr, "ropeswing: no screenshot for frame %lld: the run ended at frame %lld\n",
                   static_cast<long long>(shots_[i].frame), lastFrame);
  }

 private:
  std::vector<app::Screenshot> shots_;
  size_t next_ = 0;
};

// Everything one run owns. Members are destroyed in reverse order: the services and the pointer sources go
// before the engine that points at them.
struct Run {
  eng::Engine e;
  app::AppPause pause{e};  // the components and the sound pause with the app
  eng::Renderer* render = nullptr;
  std::unique_ptr<eng::Services> services;
  ScriptedPointer pointer;
  std::unique_ptr<eng::PointerGate> gate;  // keeps taps on a full-screen video away from the game under it
  eng::PointerScript recording;
  std::unique_ptr<app::SdlPointer> sdlPointer;
  std::unique_ptr<autoplay::AutoPlayer> bot;
  std::unique_ptr<game::GameTrace> trace;
  std::uint64_t seed = 1;  // --seed, or the seed a replay file was recorded with
  std::future<std::unique_ptr<eng::KeyValueStore>> storeAhead;  // the save store, if opened ahead
};

// Opening the save store takes tens of milliseconds (checking it, or on a first start creating it and syncing
// it to disk): on a thread of its own it overlaps with the display's start-up. The page has no threads.
std::future<std::unique_ptr<eng::KeyValueStore>> openStoreAhead(const app::Options& opt) {
#ifdef __EMSCRIPTEN__
  (void)opt;
  return {};
#else
  return std::async(std::launch::async, [path = eng::defaultSavePath(opt.saveDir)] {
    return eng::SqliteStore::open(path);
  });
#endif
}

nlohmann::json storeJson(eng::KeyValueStore& s) {
  nlohmann::json out = nlohmann::json::object();
  for (auto& entry : s.entries()) std::visit([&](const auto& v) { out[entry.key] = v; }, entry.value);
  return out;
}

// Two things SDL's X11 video start-up does that this game has no use for, together about a fifth of the CPU time
// before the first picture: the input method reads the locale's whole compose table (the game takes no typed
// text), and with no session bus named in the environment libdbus forks a helper to search for one (for the
// screensaver and the input method). Values the user set are left as they are.
void skipUnusedDesktopStart() {
#ifndef __EMSCRIPTEN__
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
}

// A desktop display is named in the environment. Without one, SDL's search would only print the failures of the
// drivers it tries (Wayland's complaint about its runtime folder among them) before the game's own line. A driver
// asked for by name (SDL_VIDEODRIVER, a console's kmsdrm for one) is still tried.
bool displayNamed() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
#else
  return true;
#endif
}

// Leaves the video subsystem running when there is a display: the window opens on it next, and starting it
// twice costs the first picture tens of milliseconds.
bool hasDisplay() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no real display SDL falls back to its invisible "offscreen" driver; only count it when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
  const bool ok = SDL_GetNumVideoDisplays() > 0 && (!invisible || SDL_getenv("SDL_VIDEODRIVER") != nullptr);
  if (!ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

// Clock, calendar, save store and the modules, in frame-phase order within each phase. Returns an exit code,
// 0 when the engine is ready.
int setUpEngine(Run& run, const app::Options& opt) {
  eng::Engine& e = run.e;
  run.seed = opt.seed;
  e.random().reseed(opt.seed);
  e.setScreenSize(opt.width, opt.height);
  if (opt.headless) {
    e.setClock(std::make_unique<eng::FixedClock>());
    e.setCalendar(std::make_unique<RunCalendar>(e, opt.now.value_or(eng::DateTime{2026, 6, 1, 12, 0, 0})));
  } else {
    e.setClock(std::make_unique<eng::RealClock>());
    // --now lets a window play a day of choice too (a gift, a streak, an interval), moving with real time.
    if (opt.now) e.setCalendar(std::make_unique<RunCalendar>(e, *opt.now));
  }
#ifdef __EMSCRIPTEN__
  app::web::watchSaveCommits();
#endif

  e.addModule(std::make_unique<eng::PhysicsWorld>());
  e.addModule(std::make_unique<eng::PickModule>());
  std::unique_ptr<eng::Renderer> renderer;
  if (opt.headless) {
    renderer = eng::Renderer::offscreen(opt.width, opt.height);
  } else {
    eng::WindowOptions w;
    w.title = "Princess Swing";
    w.logicalWidth = opt.width;
    w.logicalHeight = opt.height;
    w.gpu = opt.gpu;
    std::string error;
    renderer = eng::Renderer::window(w, &error);
    if (!renderer) {
      std::fprintf(stderr, "ropeswing: cannot open a window (%s); try --headless --frames N\n", error.c_str());
      return 1;
    }
  }
  run.render = e.addModule(std::move(renderer));
  // The store opened ahead is joined only now, after the window: on a first start it can take longer than the
  // display's start-up (it syncs the new file to disk).
  e.setStore(run.storeAhead.valid() ? run.storeAhead.get()
                                    : eng::SqliteStore::open(eng::defaultSavePath(opt.saveDir)));
  if (const std::string odd = game::SaveData::UnreadableValuesNote(e.store()); !odd.empty()) eng::log::warn(odd);
  // Nobody hears a headless run: its clips keep their lengths but are never decoded or mixed.
  e.addModule(std::make_unique<eng::Audio>(e, opt.headless ? eng::Audio::Output::Silent : eng::Audio::Output::Hardware,
                                           kMixRate));
  run.services = eng::installServices(e, opt.platform, opt.saveDir);
  return 0;
}

// A recording names its seed and the build that made it. Its seed is the run's unless --seed says otherwise; any
// difference that can make the replay go another way is said in one line.
void applyReplayHeader(Run& run, const app::Options& opt, const eng::PointerScript::Header& h) {
  if (!h.present) return;
  if (!opt.seedGiven) {
    run.seed = h.seed;
    run.e.random().reseed(h.seed);
  } else if (h.seed != opt.seed) {
    std::fprintf(stderr, "ropeswing: --input %s was recorded with seed %llu; --seed %llu runs it differently\n",
                 opt.inputFile.c_str(), static_cast<unsigned long long>(h.seed),
                 static_cast<unsigned long long>(opt.seed));
  }
  if (h.build != app::buildId()) {
    std::fprintf(stderr, "ropeswing: --input %s was recorded by build %s, this is build %s: the replay may differ\n",
                 opt.inputFile.c_str(), h.build.c_str(), app::buildId());
  }
}

// Who holds the finger: a replay file, the bot or the window; --record writes whatever it was.
int setUpPointer(Run& run, const app::Options& opt) {
  if (!opt.inputFile.empty()) {
    eng::PointerScript& script = run.pointer.script;
    script.setPicture(opt.width, opt.height);
    std::string error;
    if (!script.load(opt.inputFile, error)) {
      std::fprintf(stderr, "ropeswing: --input: %s\n", error.c_str());
      return 2;
    }
    if (!script.warning().empty()) std::fprintf(stderr, "ropeswing: --input: %s\n", script.warning().c_str());
    run.pointer.replay = true;
    applyReplayHeader(run, opt, script.header());
  }
  if (!opt.headless) {
    run.sdlPointer = std::make_unique<app::SdlPointer>(opt.width, opt.height);
    run.pointer.live = run.sdlPointer.get();
    if (run.render->backend().eventsInWindowPixels()) {
      eng::Renderer* r = run.render;
      run.sdlPointer->mapWindow({[r](eng::Vec2 p) { return r->windowToLogical(p); },
                                 [r] {
                                   int w = 0, h = 0;
                                   SDL_GetWindowSize(r->backend().window(), &w, &h);
                                   return eng::Vec2{float(w), float(h)};
                                 }});
    }
  }
  // The bot takes the finger unless a replay was asked for.
  if (opt.autoplay && opt.inputFile.empty()) {
    run.bot = std::make_unique<autoplay::AutoPlayer>(run.e);
    run.pointer.live = run.bot.get();
  }
  if (!opt.recordFile.empty()) {
    run.recording.setPicture(opt.width, opt.height);
    run.recording.setHeader(run.seed, app::buildId());
    run.pointer.record = &run.recording;
  }
  run.gate = std::make_unique<eng::PointerGate>(run.e, &run.pointer);
  return 0;
}

// Nobody sees a headless picture except in screenshots, and drawing in software is most of a frame's cost:
// only the frames leading up to a screenshot draw.
void runHeadless(app::FrameLoop& loop, const Screenshots& shots, long long frames) {
  loop.drawStep = [&shots](long long frame, bool) { return shots.needsPicture(frame); };
  for (long long f = 0; f < frames; ++f) loop.iterate(eng::kFrameStep);
}

// One window event. A phone may give no time after going to the background: the save happens inside the event.
void handleEvent(Run& run, app::FrameLoop& loop, const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      run.e.appQuit();
      loop.stop();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
    case SDL_WINDOWEVENT:
      // A finger or button held when the pause came is let go.
      if (run.pause.handle(ev) == app::AppPause::Change::Paused) run.sdlPointer->cancel();
      break;
    default: run.sdlPointer->handle(ev);
  }
}

// One displayed frame of a window: its events, then the steps the real time since `last` calls for.
// Returns the number of steps run.
int windowFrame(Run& run, app::FrameLoop& loop, Uint64& last) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handleEvent(run, loop, ev);
  if (!loop.running()) return 0;
  const Uint64 now = SDL_GetPerformanceCounter();
  const double elapsed = double(now - last) / double(SDL_GetPerformanceFrequency());
  last = now;
  return loop.iterate(elapsed);
}

// The real clock feeds the loop; a screenshot frame draws even in the middle of a catch-up.
void runWindow(Run& run, app::FrameLoop& loop, const Screenshots& shots, app::FrameTimes* times) {
  loop.drawStep = [&shots](long long frame, bool last) { return last || shots.isShot(frame); };
  // Nothing is worth waiting for before the game's first picture: the boot scene's frame (which only asks for
  // the game scene) and the game scene's first frame run at once instead of a step of real time apart each.
  constexpr int kMaxBootFrames = 4;
  for (int i = 0; i < kMaxBootFrames && loop.running(); ++i) {
    loop.iterate(eng::kFrameStep);
    const bool game = run.e.sceneIndex() != content::kBootScene;
    if (times) times->shown(steadySeconds(), 1, game);
    if (game) break;
  }
  Uint64 last = SDL_GetPerformanceCounter();
  while (loop.running()) {
    const int steps = windowFrame(run, loop, last);
    if (steps > 0 && times) times->shown(steadySeconds(), steps, run.e.sceneIndex() != content::kBootScene);
    if (steps == 0 && loop.running()) SDL_Delay(1);
  }
}

// Stored text is outside input and need not be UTF-8: what is not is printed with U+FFFD in its place.
constexpr auto kReplaceBadText = nlohmann::json::error_handler_t::replace;

nlohmann::json reportJson(Run& run, const app::Options&) {
  nlohmann::json rep;
  rep["frames"] = run.e.time().frameCount;
  rep["seed"] = run.seed;
  nlohmann::json game = nlohmann::json::object();
  run.trace->report(game);
  content::fillReport(run.e, game);
  rep["game"] = game;
  rep["store"] = storeJson(run.e.store());
  return rep;
}

// Engine, pointer, trace and the first scene; returns an exit code, 0 when the run can start.
int setUpRun(Run& run, const app::Options& opt) {
  if (int rc = setUpEngine(run, opt)) return rc;
  if (int rc = setUpPointer(run, opt)) return rc;
  run.trace = std::make_unique<game::GameTrace>(run.e);
  if (std::string error; !run.trace->install(opt.traceFile, error)) {
    std::fprintf(stderr, "ropeswing: --trace: %s\n", error.c_str());
    return 2;
  }
  content::registerAll(run.e);
  content::loadAhead(run.e);
  content::registerDemoScene(run.e);
  run.e.loadScene(opt.demo ? content::kDemoScene : content::kBootScene);
  return 0;
}

#ifdef __EMSCRIPTEN__
// The browser calls windowFrame() once per animation frame. It unwinds main() when it takes the loop over, so
// everything the frames use lives on the heap for the page's lifetime.
int playInBrowser(const app::Options& given) {
  struct Page {
    app::Options opt;
    Run run;
    std::unique_ptr<app::FrameLoop> loop;
    app::web::PageShareSheet share;
    Uint64 last = 0;
  };
  auto* page = new Page;
  page->opt = given;
  if (page->opt.saveDir.empty()) page->opt.saveDir = app::web::kSaveDir;
  if (int rc = setUpRun(page->run, page->opt)) return rc;
  page->run.e.setService<eng::ShareSheet>(&page->share);
  page->loop = std::make_unique<app::FrameLoop>(page->run.e, page->run.render);
  // The tab going to the background is the browser's version of the phone app's: no frames come after it, so
  // the pause and its save happen inside the event, and the save folder is stored at once.
  app::web::onVisibility([page](bool hidden) {
    SDL_Event ev{};
    ev.type = hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    handleEvent(page->run, *page->loop, ev);
    if (hidden) app::web::flushSaves();
  });
  app::web::setReport([page] { return reportJson(page->run, page->opt).dump(-1, ' ', false, kReplaceBadText); });
  page->last = SDL_GetPerformanceCounter();
  app::web::runFrameLoop([page] {
    windowFrame(page->run, *page->loop, page->last);
    return page->loop->running();
  });
}
#endif

int play(const app::Options& opt, std::future<std::unique_ptr<eng::KeyValueStore>> store) {
#ifdef __EMSCRIPTEN__
  if (!opt.headless) return playInBrowser(opt);
#endif
  Run run;
  run.storeAhead = std::move(store);
  if (int rc = setUpRun(run, opt)) return rc;

  Screenshots shots(opt.screenshots);
  app::FrameLoop loop(run.e, run.render);
  loop.afterStep = [&] {
    const long long frame = run.e.time().frameCount;
    shots.afterFrame(*run.render, frame);
    if (opt.frames > 0 && frame >= opt.frames) loop.stop();
  };
  app::FrameTimes times;
  if (opt.headless) runHeadless(loop, shots, opt.frames);
  else runWindow(run, loop, shots, opt.timing ? &times : nullptr);
  if (opt.timing && times.any()) {
    // Also as wall-clock time, so a caller can count from the moment it started the process.
    const double wallNow = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "ropeswing: %s; first picture at unix time %.6f\n",
                 times.summary((times.firstAt() - kProgramStart) * 1e3).c_str(),
                 wallNow - (steadySeconds() - times.firstAt()));
  }

  shots.reportMissed(run.e.time().frameCount);
  if (!opt.recordFile.empty() && !run.recording.save(opt.recordFile))
    std::fprintf(stderr, "ropeswing: cannot write --record file %s\n", opt.recordFile.c_str());
  if (opt.report) std::cout << reportJson(run, opt).dump(2, ' ', false, kReplaceBadText) << std::endl;
  return 0;
}

// Output files are written at the end of a run or at their frame: one that cannot be written is said before the
// run, not after it has been played. The probe leaves an existing file as it is and no new one behind.
bool canWriteFile(const std::string& path) {
  FILE* before = std::fopen(path.c_str(), "rb");
  if (before) std::fclose(before);
  FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  std::fclose(f);
  if (!before) std::remove(path.c_str());
  return true;
}

std::string unwritableOutput(const app::Options& opt) {
  if (!opt.recordFile.empty() && !canWriteFile(opt.recordFile)) return "--record: cannot write the file " + opt.recordFile;
  for (const app::Screenshot& s : opt.screenshots)
    if (!canWriteFile(s.path)) return "--screenshot: cannot write the file " + s.path;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = app::parseOptions(args, error);
  if (!parsed) {
    std::fprintf(stderr, "ropeswing: %s\n", error.c_str());
    return 2;
  }
  const app::Options opt = *parsed;
  if (opt.help) {
    std::fputs(app::helpText().c_str(), stdout);
    return 0;
  }
  if (const std::string bad = unwritableOutput(opt); !bad.empty()) {
    std::fprintf(stderr, "ropeswing: %s\n", bad.c_str());
    return 2;
  }
  eng::log::setForced(opt.log);
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  auto store = openStoreAhead(opt);
  if (!opt.headless) skipUnusedDesktopStart();
  if (!opt.headless && (!displayNamed() || !hasDisplay())) {
    std::fprintf(stderr,
                 "ropeswing: no display found. Without one, run headless: --headless --frames N [--seed S] "
                 "[--save-dir DIR] [--input FILE] [--record FILE] [--screenshot F:PATH] [--report] (see --help)\n");
    return 1;
  }
  return play(opt, std::move(store));
}
