// The music: four loops, the rich variant of the main theme, and three jingles.
//
// The main theme and its rich variant are the same song (tempo, bars, melody, bass and drums) with extra
// layers in the rich one, so the game can switch between them at the same playback position and the listener
// hears the arrangement open up rather than a new track.
#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "assets/sound/catalog.h"
#include "assets/sound/song.h"

namespace snd {

namespace {

// ---- voices ----

Song::Voice leadVoice(LeadTone t = {}) {
  // The tone is captured by value, so the returned voice stays valid after this function's
  // parameter is gone.
  return [t](double hz, double gate, double vel) { return lead(hz, gate, vel, t); };
}
Song::Voice bellVoice(BellTone t = {}) {
  return [t](double hz, double gate, double vel) { return bell(hz, gate, vel, t); };
}
Song::Voice bassVoice(double brightness) {
  return [brightness](double hz, double gate, double vel) { return bass(hz, gate, vel, brightness); };
}
// These voices have no settings, so one shared constant serves every song. They keep no state,
// which lets songs rendering on different threads call them together.
const Song::Voice kPluck = [](double hz, double gate, double vel) { return pluck(hz, gate, vel); };
const Song::Voice kEpiano = [](double hz, double gate, double vel) { return epiano(hz, gate, vel); };
const Song::Voice kArp = [](double hz, double gate, double vel) { return arp(hz, gate, vel); };
const Song::Voice kBrass = [](double hz, double gate, double vel) { return brass(hz, gate, vel); };

const Song::Hit kKick = [](double v) { return kick(v); };
// The hit holds a reference to the song, so use it only while that song is alive and has not been
// moved. Each call advances the song's single generator, so the order of the drum calls decides
// which noise each hit gets; reordering them changes the sound of the file.
Song::Hit snareHit(Song& s) {
  return [&s](double v) { return snare(v, s.rng()); };
}
Song::Hit clapHit(Song& s) {
  return [&s](double v) { return clap(v, s.rng()); };
}
Song::Hit hatHit(Song& s, double decay) {
  return [&s, decay](double v) { return hat(v, decay, s.rng()); };
}
Song::Hit tambHit(Song& s) {
  return [&s](double v) { return tambourine(v, s.rng()); };
}
Song::Hit crashHit(Song& s) {
  return [&s](double v) { return crash(v, s.rng()); };
}
Song::Hit shakerHit(Song& s) {
  return [&s](double v) { return shaker(v, s.rng()); };
}
// hz is captured by value and the song by reference; the tom takes noise from the same generator
// as the other drums.
Song::Hit tomHit(Song& s, double hz) {
  return [&s, hz](double v) { return tom(hz, v, s.rng()); };
}

Rendered stereo(const Song& s, const Song::Mastering& m) { return {s.render(m), 2}; }

// ---- main theme: C major, 150 BPM, 32 bars (51.2 s) ----

const std::vector<std::string> kMainChords = {
    "C",  "G", "Am", "F",  "C",  "G", "F G",  "C",     // A
    "F",  "G", "Em", "Am", "F",  "G", "C Am", "D7 G",  // B
    "C",  "G", "Am", "F",  "C",  "G", "F G",  "C",     // A'
    "Am", "F", "C",  "G",  "Am", "F", "Dm",   "G",     // bridge
};

// Lengths are in sixteenths and a bar holds 16: the first is 2+2+2+4+2+2+2. The parser stops the
// program when a bar line falls elsewhere, so a changed length must be made up within its bar.
const char* kMainA =
    "G4:2 C5:2 E5:2 G5:4 E5:2 G5:2 A5:2 | G5:4 F5:2 E5:2 D5:4 B4:4 | "
    "C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 E5:2 | F5:6 E5:2 D5:2 C5:2 A4:4 | "
    "G4:2 C5:2 E5:2 G5:4 E5:2 G5:2 C6:2 | B5:4 A5:2 G5:2 D5:4 G5:4 | "
    "A5:2 G5:2 F5:2 A5:2 G5:2 F5:2 E5:2 D5:2 | C5:6 r:2 G4:2 A4:2 B4:2 D5:2 |";
const char* kMainB =
    "C5:2 F5:2 A5:2 F5:2 C6:4 A5:4 | B5:2 A5:2 G5:2 D5:2 G5:4 B5:4 | "
    "G5:2 E5:2 B4:2 E5:2 G5:4 B5:4 | A5:6 G5:2 E5:4 C5:4 | "
    "F5:2 A5:2 C6:2 A5:2 F5:2 A5:2 C6:4 | D6:4 B5:2 G5:2 D5:4 B5:4 | "
    "C6:4 G5:2 E5:2 A5:4 E5:2 C5:2 | F#5:4 A5:2 C6:2 B5:4 D5:4 |";
// The first five bars repeat the first section; the last three differ and step down through D5, C5
// and B4 to the A4 that opens the bridge.
const char* kMainA2 =
    "G4:2 C5:2 E5:2 G5:4 E5:2 G5:2 A5:2 | G5:4 F5:2 E5:2 D5:4 B4:4 | "
    "C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 E5:2 | F5:6 E5:2 D5:2 C5:2 A4:4 | "
    "G4:2 C5:2 E5:2 G5:4 E5:2 G5:2 C6:2 | D6:4 C6:2 B5:2 G5:4 B5:4 | "
    "C6:2 A5:2 F5:2 A5:2 B5:2 G5:2 D5:2 B4:2 | C6:6 G5:2 E5:2 D5:2 C5:2 B4:2 |";
// The last bar climbs G4, A4, B4, which leads back to the start of the loop.
const char* kMainBridge =
    "A4:4 C5:4 E5:6 D5:2 | C5:6 A4:2 F5:4 E5:4 | E5:4 G5:4 C6:6 B5:2 | B5:4 G5:4 D5:4 G5:4 | "
    "A5:4 G5:2 E5:2 C6:4 B5:2 A5:2 | A5:6 G5:2 F5:4 A5:4 | F5:4 E5:2 D5:2 A5:4 F5:4 | "
    "G5:4 F5:2 D5:2 B4:2 G4:2 A4:2 B4:2 |";

// Both versions use one seed: the shared parts come out sample for sample the same.
Song mainSong(bool rich) {
  // A sixteenth lasts 60 / 150 / 4 = 0.1 s, so 32 bars of 16 make 51.2 s. The loop flag makes
  // tails that pass the end wrap round to the beginning.
  Song s(150, 32, true, 0xA11C);
  s.setChords(kMainChords);

  // Shared by both versions: melody, bass, chords, drums.
  const Send leadSend{0.42, 0.0, 0.16, 0.2};
  const auto leadV = leadVoice();
  // Melody positions count sixteenths while patterns count bars: 128, 256 and 384 are bars 8, 16
  // and 24. Each section is eight bars, so the four join without a gap.
  s.melody(kMainA, 0, leadV, leadSend);
  s.melody(kMainB, 128, leadV, leadSend);
  s.melody(kMainA2, 256, leadV, leadSend);
  s.melody(kMainBridge, 384, leadV, {0.38, 0.0, 0.24, 0.26});

  // The rich version only opens the bass filter further. Bass uses no random numbers, so this
  // leaves the noise of the drums below unchanged.
  const auto bassV = bassVoice(rich ? 1.25 : 1.0);
  const Send bassSend{0.5, 0, 0.02, 0};
  s.bassline("R-O-R-O-R-O-R-O-", 0, 8, bassV, bassSend);
  // A dash holds a note and a dot is silence. The first R lasts two steps, step 2 is a rest, and
  // the R on step 3 is a single sixteenth. The bar range excludes its end, so bar 16 belongs to
  // the next line.
  s.bassline("R-.RR-O-R-.RO-5-", 8, 16, bassV, bassSend);
  s.bassline("R-O-R-O-R-O-R-O-", 16, 24, bassV, bassSend);
  s.bassline("R---R-5-O---5-R-", 24, 32, bassV, bassSend);

  const Send stabSend{0.3, -0.25, 0.12, 0.05};
  s.chords("..x-..x-..x-..x-", 0, 8, kPluck, stabSend);
  s.chords("..x-..x-..x-.xx-", 8, 16, kPluck, stabSend);
  s.chords("..x-..x-..x-..x-", 16, 24, kPluck, stabSend);
  s.chords("x-------x-------", 24, 32, kEpiano, {0.32, -0.2, 0.25, 0});

  const Send kickSend{0.62, 0, 0.03, 0};
  const Send snareSend{0.36, 0.05, 0.14, 0};
  const Send hatSend{0.14, 0.3, 0.05, 0};
  auto sn = snareHit(s);
  s.drums("x...x...x...x...", 0, 24, kKick, kickSend);
  // The kick drops to half as many hits for the first four bars of the bridge, then returns in
  // full to build towards the loop point.
  s.drums("x.......x.......", 24, 28, kKick, kickSend);
  s.drums("x...x...x...x...", 28, 32, kKick, kickSend);
  // Seven plain bars, then one with two extra hits at its end, the last one softer, to mark the
  // close of each eight-bar phrase.
  for (int phrase : {0, 8, 16}) {
    s.drums("....x.......x...", phrase, phrase + 7, sn, snareSend);
    s.drums("....x.......x.xo", phrase + 7, phrase + 8, sn, snareSend);
  }
  s.drums("........x.......", 24, 28, sn, snareSend);
  s.drums("....x.......x...", 28, 31, sn, snareSend);
  // The last bar of the loop carries the longest fill. X is louder than x, so it grows into the
  // crash on bar 0.
  s.drums("....x...x.x.xxXX", 31, 32, sn, snareSend);
  s.drums("X.x.x.x.X.x.x.x.", 0, 32, hatHit(s, 0.03), hatSend);
  // Open hats sound on the same steps as every other closed hat and are layered over them; a hit
  // never cuts off another.
  s.drums("..o...o...o...o.", 8, 24, hatHit(s, 0.16), {0.12, 0.3, 0.05, 0});
  for (int bar : {0, 8, 16, 24}) s.drums("x...............", bar, bar + 1, crashHit(s), {0.2, -0.3, 0.1, 0});

  // The extra layers must come after everything shared. Snare, hats and crash take their noise
  // from the song's generator in call order, so a clap or shaker placed earlier would change their
  // samples and the two versions would no longer match.
  if (rich) {
    s.pad(0, 32, 0.32, 0, 0.4);
    s.arpeggio("AaaaAaaaAaaaAaaa", 0, 24, kArp, {0.14, 0, 0.1, 0.12}, 72);
    s.arpeggio("A.a.A.a.A.a.A.a.", 24, 32, kArp, {0.14, 0, 0.12, 0.14}, 72);
    const Send bellSend{0.15, 0.25, 0.3, 0.1};
    const auto bellV = bellVoice({3.0, 1.8, 0.45, 0.2});
    // The bells double the lead an octave up, using the same strings and start positions, so an
    // edit to the tune reaches both.
    s.melody(kMainA, 0, bellV, bellSend, 12);
    s.melody(kMainB, 128, bellV, bellSend, 12);
    s.melody(kMainA2, 256, bellV, bellSend, 12);
    s.melody(kMainBridge, 384, bellV, bellSend, 12);
    auto cl = clapHit(s);
    s.drums("....x.......x...", 0, 24, cl, {0.22, -0.1, 0.2, 0});
    s.drums("....x.......x...", 28, 32, cl, {0.22, -0.1, 0.2, 0});
    s.drums("oxoxoxoxoxoxoxox", 0, 32, shakerHit(s), {0.1, 0.45, 0.05, 0});
    s.drums("..x...x...x...x.", 0, 24, tambHit(s), {0.12, -0.45, 0.08, 0});
  }
  return s;
}

// Mastered at one level (the rich version's peak), so the shared parts do not jump in loudness at a switch.
// Both files come from one rendering of the pair, done once however many threads ask for either.
Rendered mainTheme(bool rich) {
  // main.cpp renders on several threads, and both versions may be asked for at once. The second
  // caller waits in call_once until the pair is finished, then both read results that no longer
  // change.
  static std::once_flag once;
  static Rendered normalOut, richOut;
  std::call_once(once, [] {
    const Song::Mastering m{0.45, 0.9, 3, 0.32, 0.6, 1.3};
    Stereo a(0, true), b(0, true);
    // The thread writes only b and this function only a, and each builds its own Song with its own
    // generator. Neither result may be read before the join.
    std::thread other([&] { b = mainSong(true).mixdown(m); });
    const Song normal = mainSong(false);
    a = normal.mixdown(m);
    other.join();
    // Both are finished against the louder peak. With peaks of 0.8 and 1.2, each is given 1.2;
    // finishing each with its own peak would treat the shared parts differently.
    const double p = std::max(peakOf(a), peakOf(b));
    // Mastering depends on the song only through its loop flag, which the two share.
    normalOut = {normal.finish(std::move(a), m, p), 2};
    richOut = {normal.finish(std::move(b), m, p), 2};
  });
  // Returns a copy, so the caller can change or move its result without touching the stored pair.
  return rich ? richOut : normalOut;
}

// ---- title: G major, 135 BPM, 16 bars ----

Rendered title() {
  Song s(135, 16, true, 0x7171E);
  // One entry per bar; two symbols in an entry share it evenly, so "Am D" is eight sixteenths of
  // each. The 16 entries match the 16 bars of the song.
  s.setChords({"G", "D", "Em", "C", "G", "D", "C", "D", "G", "Bm", "C", "D", "Em", "C", "Am D", "G"});
  const char* melody =
      "D5:4 B4:2 D5:2 G5:4 F#5:2 G5:2 | A5:4 F#5:2 D5:2 A4:4 D5:4 | E5:2 G5:2 B5:4 A5:2 G5:2 E5:4 | "
      "G5:6 E5:2 C5:4 E5:4 | D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 | F#5:4 A5:4 D6:6 C6:2 | "
      "B5:2 A5:2 G5:2 E5:2 C6:4 A5:4 | A5:8 F#5:4 D5:4 | B5:4 D6:4 B5:2 A5:2 G5:4 | F#5:4 D5:4 B4:4 D5:4 | "
      "E5:4 G5:4 C6:4 B5:2 A5:2 | A5:4 F#5:4 D5:4 A5:4 | G5:4 B5:4 E6:4 D6:2 B5:2 | C6:4 G5:4 E5:4 G5:4 | "
      "A5:4 C6:4 A5:4 F#5:4 | G5:8 D5:4 B4:4 |";
  s.melody(melody, 0, bellVoice({3.0, 2.0, 0.55, 0.3}), {0.5, 0.1, 0.28, 0.22});
  LeadTone soft;
  soft.cutoff = 2200;
  soft.width = 0.4;
  // A darker lead doubles the bells an octave lower and at less than half their gain. The 0.85 is
  // the gate: each note sounds for 85% of its written length, but the next still starts on time.
  s.melody(melody, 0, leadVoice(soft), {0.22, -0.1, 0.2, 0.1}, -12, 0.85);
  s.chords("x-..x-..x-..x-..", 0, 16, kPluck, {0.26, -0.2, 0.15, 0.05});
  s.pad(0, 16, 0.24, 0, 0.45);
  s.bassline("R---R-O-R---5-O-", 0, 16, bassVoice(0.9), {0.48, 0, 0.02, 0});
  auto sn = snareHit(s);
  s.drums("x.......x.x.....", 0, 16, kKick, {0.58, 0, 0.03, 0});
  s.drums("....x.......x...", 0, 15, sn, {0.3, 0.05, 0.18, 0});
  s.drums("....x.....x.x.xx", 15, 16, sn, {0.3, 0.05, 0.18, 0});
  s.drums("X.x.x.x.X.x.x.x.", 0, 16, hatHit(s, 0.035), {0.12, 0.3, 0.05, 0});
  s.drums("oxoxoxoxoxoxoxox", 8, 16, shakerHit(s), {0.09, 0.45, 0.05, 0});
  for (int bar : {0, 8}) s.drums("x...............", bar, bar + 1, crashHit(s), {0.18, -0.3, 0.1, 0});
  return stereo(s, {0.55, 1.0, 3, 0.3, 0.6, 1.2});
}

// ---- menu: F major, 105 BPM, 16 bars, a light shuffle ----

Rendered menu() {
  Song s(105, 16, true, 0x3E7A);
  s.setChords({"Fmaj7", "Dm7", "Gm7", "C7", "Fmaj7", "Am7", "Bbmaj7", "C7", "Dm7", "Bbmaj7", "Fmaj7", "C", "Gm7", "C7",
               "Fmaj7", "C7"});
  const char* melody =
      "C5:4 F5:2 A5:6 G5:2 F5:2 | A5:4 D5:4 F5:6 E5:2 | D5:4 G5:2 Bb5:6 A5:2 G5:2 | E5:6 G5:2 Bb5:4 G5:4 | "
      "A5:4 C6:2 A5:2 F5:4 E5:4 | E5:4 G5:2 E5:2 C5:4 A4:4 | D5:4 F5:2 A5:6 Bb5:2 A5:2 | G5:12 r:4 | "
      "F5:2 A5:2 D6:4 C6:2 A5:2 F5:4 | D6:4 Bb5:4 F5:4 D5:4 | C6:4 A5:2 F5:2 E5:4 F5:4 | G5:4 E5:2 C5:2 E5:4 G5:4 | "
      "Bb5:4 A5:2 G5:2 D5:4 G5:4 | E5:4 G5:2 Bb5:2 C6:4 Bb5:2 G5:2 | A5:6 G5:2 F5:4 C5:4 | E5:4 G5:4 Bb4:4 r:4 |";
  s.melody(melody, 0, bellVoice({2.0, 1.3, 0.8, 0.25}), {0.5, 0.15, 0.32, 0.26});
  // The last argument is the lowest note allowed, 53 or F3. Chord tones are folded into the octave
  // above it, so Fmaj7 becomes 53, 57, 60, 64.
  s.chords("x-----x---x-----", 0, 16, kEpiano, {0.34, -0.2, 0.25, 0}, 53);
  s.bassline("R-----5-R---O-5-", 0, 16, bassVoice(0.55), {0.5, 0, 0.03, 0});
  // Odd sixteenths are played 0.18 of a step late. A step at 105 BPM is about 143 ms, so the delay
  // is about 26 ms; even steps stay on the grid.
  const double swing = 0.18;
  s.drums("x.......x.x.....", 0, 16, kKick, {0.45, 0, 0.04, 0});
  s.drums("....o.......o...", 0, 16, snareHit(s), {0.26, 0.05, 0.2, 0});
  s.drums("xoxoxoxoxoxoxoxo", 0, 16, shakerHit(s), {0.12, 0.4, 0.06, 0}, swing);
  s.drums("..x...x...x...x.", 0, 16, hatHit(s, 0.05), {0.08, -0.3, 0.06, 0}, swing);
  return stereo(s, {0.6, 1.0, 3, 0.3, 0.58, 1.1});
}

// ---- result: D major, 126 BPM, 16 bars ----

Rendered result() {
  Song s(126, 16, true, 0x2E5017);
  s.setChords({"D", "Bm", "G", "A", "D", "Bm", "Em A", "D", "G", "A", "F#m", "Bm", "G", "A", "Em", "A"});
  const char* melody =
      "A4:2 D5:2 F#5:2 A5:6 F#5:2 A5:2 | B5:4 A5:2 F#5:2 D5:4 B4:4 | B4:2 D5:2 G5:2 B5:6 A5:2 G5:2 | "
      "A5:6 G5:2 F#5:2 E5:2 C#5:4 | A4:2 D5:2 F#5:2 A5:6 D6:4 | C#6:2 B5:2 A5:2 F#5:2 B5:8 | "
      "G5:4 E5:4 A5:4 C#6:4 | D6:8 r:4 A5:2 B5:2 | D6:4 B5:2 G5:2 B5:4 D6:4 | C#6:4 A5:2 E5:2 A5:4 C#6:4 | "
      "A5:4 F#5:2 C#5:2 F#5:4 A5:4 | B5:6 A5:2 F#5:4 D5:4 | G5:4 B5:4 D6:4 B5:4 | C#6:4 E6:4 C#6:4 A5:4 | "
      "G5:4 B5:2 G5:2 E5:4 G5:4 | A5:6 E5:2 C#5:4 A4:4 |";
  s.melody(melody, 0, kBrass, {0.42, 0, 0.22, 0.1});
  // The same tune an octave above the brass, at under a third of its gain, to add sparkle without
  // becoming a second melody.
  s.melody(melody, 0, bellVoice({3.0, 1.6, 0.4, 0.2}), {0.12, 0.3, 0.3, 0.1}, 12);
  s.chords("..x-..x-..x-..x-", 0, 16, kPluck, {0.28, -0.25, 0.12, 0.05});
  s.pad(0, 16, 0.2, 0, 0.4);
  s.bassline("R-.RO-R-R-.RO-R-", 0, 16, bassVoice(1.0), {0.5, 0, 0.02, 0});
  auto sn = snareHit(s);
  // Bars 7 and 15 are left out of the plain snare ranges below and get their own fills, so no
  // snare hit is doubled.
  s.drums("x.....x.x.......", 0, 16, kKick, {0.6, 0, 0.03, 0});
  s.drums("....x.......x...", 0, 7, sn, {0.32, 0.05, 0.15, 0});
  s.drums("....x.......x.xx", 7, 8, sn, {0.32, 0.05, 0.15, 0});
  s.drums("....x.......x...", 8, 15, sn, {0.32, 0.05, 0.15, 0});
  s.drums("....x...x.x.x.xx", 15, 16, sn, {0.32, 0.05, 0.15, 0});
  s.drums("....x.......x...", 0, 16, clapHit(s), {0.18, -0.1, 0.2, 0});
  s.drums("X.x.x.x.X.x.x.x.", 0, 16, hatHit(s, 0.03), {0.13, 0.3, 0.05, 0});
  s.drums("..x...x...x...x.", 0, 16, tambHit(s), {0.11, -0.45, 0.08, 0});
  for (int bar : {0, 8}) s.drums("x...............", bar, bar + 1, crashHit(s), {0.18, -0.3, 0.1, 0});
  return stereo(s, {0.5, 1.0, 3, 0.3, 0.6, 1.25});
}

// ---- jingles (one-shots; their tails ring out) ----

// Start-up: a glittering G major run into a held chord; the title theme (G major) follows.
Rendered opening() {
  // One bar at 135 BPM lasts 16 * 60 / 135 / 4 = 1.78 s. Without the loop flag tails run past the
  // bar, and the cut given to the mastering below ends the file there.
  Song s(135, 1, false, 0x0901);
  s.setChords({"G"});
  s.melody("G4:1 B4:1 D5:1 G5:1 B5:1 D6:1 G6:2 r:8", 0, bellVoice({3.0, 2.2, 0.6, 0.3}), {0.55, 0.15, 0.35, 0.25});
  // The rest moves this part to step 8, where the run ends and the chord, bass, kick and crash
  // come in together.
  s.melody("r:8 G6:8", 0, bellVoice({3.5, 2.5, 0.9, 0.35}), {0.35, -0.15, 0.4, 0.2});
  s.chords("........x-------", 0, 1, kBrass, {0.5, 0, 0.3, 0}, 55);
  s.bassline("........R-------", 0, 1, bassVoice(1.0), {0.45, 0, 0.05, 0});
  s.drums("..........xxxxxx", 0, 1, snareHit(s), {0.12, 0.1, 0.2, 0});
  s.drums("........x.......", 0, 1, kKick, {0.6, 0, 0.1, 0});
  s.drums("........x.......", 0, 1, crashHit(s), {0.3, 0, 0.2, 0});
  // Exactly one bar: the title theme (same tempo) enters on the next downbeat.
  return stereo(s, {0.65, 1.0, 3, 0.3, 0.66, 1.0, s.seconds(16), 0.15});
}

// Game start: a quick upward call and a bright hit.
Rendered startJingle() {
  Song s(150, 1, false, 0x0902);
  s.setChords({"C"});
  // The three pick-up notes fill steps 0 to 5 and the long one lands on step 6, with the chord,
  // bass, kick and crash. Moving the landing means changing all of these, as well as the six-step
  // snare fill.
  s.melody("C5:2 E5:2 G5:2 C6:10", 0, kBrass, {0.5, 0, 0.25, 0.1});
  s.melody("C6:2 E6:2 G6:2 C7:10", 0, bellVoice({3.0, 2.0, 0.5, 0.3}), {0.2, 0.2, 0.3, 0.2});
  s.chords("......x---------", 0, 1, kPluck, {0.4, -0.2, 0.2, 0});
  s.bassline("......R---------", 0, 1, bassVoice(1.1), {0.45, 0, 0.05, 0});
  s.drums("xoxoxo..........", 0, 1, snareHit(s), {0.25, 0.1, 0.15, 0});
  s.drums("......x.........", 0, 1, kKick, {0.65, 0, 0.05, 0});
  s.drums("......x.........", 0, 1, crashHit(s), {0.28, 0, 0.2, 0});
  return stereo(s, {0.5, 1.0, 3, 0.3, 0.66, 1.1, s.seconds(16) + 0.35, 0.3});
}

// New record: a brass fanfare in two voices over a drum roll, landing on D (the result theme's key).
Rendered recordJingle() {
  Song s(126, 2, false, 0x0903);
  s.setChords({"D", "D"});
  s.melody("A4:2 A4:1 A4:1 D5:4 F#5:2 A5:2 D6:4 | D6:12 r:4 |", 0, kBrass, {0.45, 0.1, 0.25, 0.1});
  // The lower voice has the same rhythm as the upper one, a third to a sixth below, and is panned
  // to the other side so the two stay distinct.
  s.melody("F#4:2 F#4:1 F#4:1 A4:4 D5:2 F#5:2 A5:4 | F#5:12 r:4 |", 0, kBrass, {0.35, -0.1, 0.25, 0.1});
  // Rests for the whole first bar, then runs up D, F#, A to a held D7: 16+1+1+1+8+5 makes the full
  // 32 steps.
  s.melody("r:16 D6:1 F#6:1 A6:1 D7:8 r:5", 0, bellVoice({3.0, 2.2, 0.7, 0.3}), {0.3, 0.2, 0.35, 0.2});
  s.chords("x-----------....", 1, 2, kPluck, {0.3, -0.2, 0.2, 0});
  s.bassline("R---R---R-O-R-O-", 0, 1, bassVoice(1.0), {0.42, 0, 0.03, 0});
  s.bassline("R-----------....", 1, 2, bassVoice(1.0), {0.42, 0, 0.03, 0});
  s.drums("x.......x.......", 0, 1, kKick, {0.55, 0, 0.05, 0});
  s.drums("........oxoxxxXX", 0, 1, snareHit(s), {0.25, 0.1, 0.15, 0});
  s.drums("x...............", 1, 2, kKick, {0.65, 0, 0.1, 0});
  s.drums("x...............", 1, 2, crashHit(s), {0.3, 0, 0.2, 0});
  s.drums("........x.x.x.x.", 0, 1, tomHit(s, 110), {0.2, -0.2, 0.1, 0});
  // Two bars: the result theme follows on the downbeat.
  return stereo(s, {0.6, 1.0, 3, 0.3, 0.66, 1.0, s.seconds(32), 0.2});
}

}  // namespace

// Lists the pieces without rendering them; a piece is built when its function is called. mainTheme
// needs lambdas because it takes an argument. The names become file names and are what the command
// line matches, so renaming one renames its output.
std::vector<SoundDef> musicCatalog() {
  return {
      {"bgm001_main01", [] { return mainTheme(false); }},
      {"bgm001_main02", [] { return mainTheme(true); }},
      {"bgm002_title", title},
      {"bgm002_menu", menu},
      {"bgm003_result", result},
      {"jgl001_op01", opening},
      {"jgl002_start", startJingle},
      {"jgl003_record", recordJingle},
  };
}

}  // namespace snd
