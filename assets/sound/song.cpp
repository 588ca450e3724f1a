/*
 * Turns short text scores into stereo sound. Chord symbols, melodies and patterns with one
 * character per sixteenth are parsed into timed notes, voices render these to mono, and put() adds
 * each one to a dry mix and to reverb and echo buses. Set the chords before adding bass, chord,
 * arpeggio or pad parts, since those look up the harmony as they are written. After the last part,
 * mixdown() adds the effects to a copy of the mix and finish() masters and trims it. A mistake in
 * a score ends the program with a message.
 */
#include "assets/sound/song.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

namespace snd {

namespace {
// Does not return, so callers go on without an error path. The texts are views with no terminating
// zero, which is why lengths are passed to the format.
[[noreturn]] void bad(std::string_view what, std::string_view text) {
  std::fprintf(stderr, "soundgen: %.*s: \"%.*s\"\n", int(what.size()), what.data(), int(text.size()), text.data());
  std::exit(1);
}

// Takes the letter and its accidentals off the front of s and returns 0 to 11 with C as 0. If no
// letter A to G is there it returns -1 and leaves s alone. What remains in s is the caller's to
// check.
int pitchClass(std::string_view& s) {
  static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return -1;
  int pc = kBase[s[0] - 'A'];
  s.remove_prefix(1);
  while (!s.empty() && (s[0] == '#' || s[0] == 'b')) {
    pc += s[0] == '#' ? 1 : -1;
    s.remove_prefix(1);
  }
  // Adding 12 first keeps the remainder from going negative: Cb is -1, which becomes 11, and B# is
  // 12, which becomes 0.
  return (pc + 12) % 12;
}
}  // namespace

// Splits a symbol into root, quality and optional bass. "F#m7/C#" gives root 6, the tones of "m7"
// and bass 1. The quality must match a table entry exactly, and without a slash the bass is the
// root.
Chord parseChord(std::string_view symbol) {
  std::string_view s = symbol;
  Chord c;
  c.root = pitchClass(s);
  if (c.root < 0) bad("bad chord", symbol);
  std::string_view quality = s, slash;
  if (auto p = s.find('/'); p != std::string_view::npos) {
    quality = s.substr(0, p);
    slash = s.substr(p + 1);
  }
  struct Q {
    std::string_view name;
    std::vector<int> tones;
  };
  // Semitones above the root, in an order the bassline relies on: index 1 is read as the third and
  // index 3 as the seventh. 14 is a ninth.
  static const std::vector<Q> kQualities = {
      {"", {0, 4, 7}},           {"m", {0, 3, 7}},
      {"7", {0, 4, 7, 10}},      {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},     {"sus4", {0, 5, 7}},
      {"sus2", {0, 2, 7}},       {"add9", {0, 4, 7, 14}},
      {"dim", {0, 3, 6}},        {"6", {0, 4, 7, 9}},
      {"aug", {0, 4, 8}},        {"9", {0, 4, 7, 10, 14}},
      {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
      {"7sus4", {0, 5, 7, 10}},
  };
  bool found = false;
  for (auto& q : kQualities)
    if (q.name == quality) {
      c.tones = q.tones;
      found = true;
    }
  if (!found) bad("unknown chord quality", symbol);
  c.bass = c.root;
  if (!slash.empty()) {
    c.bass = pitchClass(slash);
    // pitchClass has consumed the bass name by now, so anything left over, as in "C/Gx", is an
    // error.
    if (c.bass < 0 || !slash.empty()) bad("bad slash bass", symbol);
  }
  return c;
}

std::vector<int> voicing(const Chord& c, int low) {
  std::vector<int> out;
  for (int t : c.tones) {
    int n = c.root + t;
    // Folds each tone into the octave starting at low. The remainder of a negative number is
    // negative in C++, hence the second + 12 and % 12. C major with low 55 gives G 55, C 60 and E
    // 64: an inversion, so chords stay in one register.
    n = low + ((n - low) % 12 + 12) % 12;
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  }
  // Callers depend on ascending order: chords() spreads pan from low to high and arpeggio() climbs
  // through the list.
  std::sort(out.begin(), out.end());
  return out;
}

int noteNumber(std::string_view name) {
  std::string_view s = name;
  const int pc = pitchClass(s);
  if (pc < 0 || s.empty()) bad("bad note", name);
  // Accidentals may cross the octave (Cb4 is B3): take the letter's octave, then the offset.
  int letter = 0;
  switch (name[0]) {
    case 'C': letter = 0; break;
    case 'D': letter = 2; break;
    case 'E': letter = 4; break;
    case 'F': letter = 5; break;
    case 'G': letter = 7; break;
    case 'A': letter = 9; break;
    default: letter = 11; break;
  }
  int shift = 0;
  // s now holds only the octave digits, so what lies between the letter and them is accidentals.
  // F#5 is 12 * 6 + 5 + 1 = 78, and A4 comes out as 69.
  for (char ch : name.substr(1, name.size() - 1 - s.size())) shift += ch == '#' ? 1 : -1;
  int octave = 0;
  for (char ch : s) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) bad("bad octave", name);
    octave = octave * 10 + (ch - '0');
  }
  return 12 * (octave + 1) + letter + shift;
}

// Reads "name:length" tokens and keeps a running position in sixteenths from at. Rests only move
// the position. Bar lines are measured from the start of the phrase, so a phrase may begin
// anywhere.
std::vector<MelNote> parseMelody(std::string_view text, double at) {
  std::vector<MelNote> out;
  const double start = at;
  std::istringstream in{std::string(text)};
  std::string tok;
  while (in >> tok) {
    if (tok == "|") {
      // Bar lines must fall on bars: catches a miscounted phrase at build time.
      const double pos = at - start;
      if (std::fabs(pos / 16 - std::round(pos / 16)) > 1e-9) bad("bar line off the beat after", text.substr(0, 80));
      continue;
    }
    const auto colon = tok.find(':');
    if (colon == std::string::npos) bad("note without length", tok);
    const double len = std::atof(tok.c_str() + colon + 1);
    // atof gives 0 for text that is not a number, so this one test catches missing, zero and
    // negative lengths.
    if (!(len > 0)) bad("bad length", tok);
    const std::string_view name(tok.data(), colon);
    if (name != "r") out.push_back({at, len, noteNumber(name)});
    at += len;
  }
  return out;
}

namespace {
// Voices are pure functions of (pitch, gate, velocity), and a part repeats the same few notes bar after bar:
// each part keeps the notes it rendered.
class NoteCache {
 public:
  explicit NoteCache(const Song::Voice& v) : voice_(v) {}
  // The reference stays valid as the cache grows, because map entries do not move. Keys are
  // compared as exact doubles, which works because repeated notes go through the same arithmetic.
  const Mono& operator()(double hz, double gate, double vel) {
    auto key = std::make_tuple(hz, gate, vel);
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, voice_(hz, gate, vel)).first;
    return it->second;
  }
 private:
  // Only a reference, so the voice must outlive the cache; each part makes its cache as a local
  // beside the voice it uses.
  const Song::Voice& voice_;
  std::map<std::tuple<double, double, double>, Mono> notes_;
};

// Calls f(position, length, symbol) for every note of a pattern laid over bars [from, to).
template <class F>
void walk(std::string_view pattern, int from, int to, F&& f) {
  if (pattern.empty() || pattern.size() % 16 != 0) bad("pattern length is not whole bars", pattern);
  const int barsPer = int(pattern.size() / 16);
  // The pattern repeats until the range is full. A two-bar pattern over bars 0 to 3 starts again
  // at bar 2 and is cut off at bar 3 by the check below.
  for (int bar = from; bar < to; bar += barsPer) {
    const double base = double(bar) * 16;
    for (size_t i = 0; i < pattern.size(); ++i) {
      const char c = pattern[i];
      // Dashes belong to the note before them and are counted just below. A space is a silent step
      // like a dot, so it still takes up a sixteenth.
      if (c == '-' || c == '.' || c == ' ') continue;
      size_t j = i + 1;
      while (j < pattern.size() && pattern[j] == '-') ++j;
      if (double(bar) + double(i) / 16 >= to) break;
      f(base + double(i), double(j - i), c);
    }
  }
}
}  // namespace

// ---- song ----

Song::Song(double bpm, int bars, bool loop, uint64_t seed)
    : bpm_(bpm),
      bars_(bars),
      loop_(loop),
      step_(kRate * 60.0 / bpm / 4),
      rng_(seed),
      mix_(int64_t(std::llround(bars * 16 * (kRate * 60.0 / bpm / 4))), loop),
      reverb_(size_t(mix_.size()), 0.f),
      echo_(size_t(mix_.size()), 0.f) {}

// Replaces the whole harmony. A bar is split evenly among its entries, and "." lengthens the chord
// before it, even across a bar line: "C . . G" gives C 12 sixteenths and G 4.
void Song::setChords(const std::vector<std::string>& bars) {
  spans_.clear();
  for (size_t b = 0; b < bars.size(); ++b) {
    std::istringstream in(bars[b]);
    std::vector<std::string> parts;
    std::string p;
    while (in >> p) parts.push_back(p);
    if (parts.empty()) bad("empty chord bar", bars[b]);
    const double len = 16.0 / double(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      const double at = double(b) * 16 + double(i) * len;
      if (parts[i] == ".") {
        if (spans_.empty()) bad("'.' with no chord before it", bars[b]);
        spans_.back().len += len;
      } else {
        spans_.push_back({at, len, parseChord(parts[i])});
      }
    }
  }
}

// The small margin absorbs rounding when a bar is split into, say, three. Past the last chord the
// last one holds, and with none set the answer is C major. The reference points into the chord
// list, so setChords() ends its validity.
const Chord& Song::chordAt(double at16) const {
  static const Chord kNone = parseChord("C");
  for (auto& s : spans_)
    if (at16 >= s.at - 1e-9 && at16 < s.at + s.len - 1e-9) return s.chord;
  return spans_.empty() ? kNone : spans_.back().chord;
}

void Song::send(std::vector<float>& bus, int64_t at, const Mono& v, double gain) {
  if (gain <= 0) return;
  const auto n = int64_t(bus.size());
  // One-shots grow the bus to hold the whole tail. Loops keep their length and wrap instead: in a
  // bus of 1000, sample 15 of a note at 990 lands on 5.
  if (!loop_ && at + int64_t(v.size()) > n) bus.resize(size_t(at + int64_t(v.size())), 0.f);
  for (size_t k = 0; k < v.size(); ++k) {
    int64_t i = at + int64_t(k);
    if (loop_) i %= n;
    if (i >= 0) bus[size_t(i)] += float(v[k] * gain);
  }
}

void Song::put(double at16, const Mono& v, const Send& s) {
  const int64_t at = sampleAt(at16);
  mix_.addMono(at, v, s.gain, s.pan);
  // Effect sends are scaled by the part's gain, so turning a part down keeps its balance of dry
  // and wet.
  send(reverb_, at, v, s.gain * s.reverb);
  send(echo_, at, v, s.gain * s.echo);
}

void Song::melody(std::string_view notes, double at16, const Voice& voice, const Send& s, int transpose, double gate,
                  double vel) {
  NoteCache cache(voice);
  // gate shortens only the sounding time; the start of the next note comes from the written
  // length.
  for (auto& n : parseMelody(notes, at16)) put(n.at, cache(midiHz(n.midi + transpose), seconds(n.len) * gate, vel), s);
}


void Song::bassline(std::string_view pattern, int fromBar, int toBar, const Voice& voice, const Send& s,
                    int octaveBase) {
  NoteCache cache(voice);
  walk(pattern, fromBar, toBar, [&](double at, double len, char c) {
    const Chord& ch = chordAt(at);
    int note = octaveBase + ch.bass;
    const int root = octaveBase + ch.root;
    // k is an index into the chord's tones. A triad has no fourth tone, so '7' falls back to the
    // octave above the root.
    auto tone = [&](size_t k) { return root + (k < ch.tones.size() ? ch.tones[k] : 12); };
    switch (c) {
      // 'R' and 'O' use the slash bass and the others the root: over C/E, 'R' plays E and '5'
      // plays G.
      case 'R': break;
      case 'O': note += 12; break;
      case '3': note = tone(1); break;
      case '5': note = root + 7; break;
      case 'L': note = root - 5; break;
      case '7': note = tone(3); break;
      default: bad("bad bass symbol", pattern);
    }
    put(at, cache(midiHz(note), seconds(len) * 0.88, 1), s);
  });
}

void Song::chords(std::string_view pattern, int fromBar, int toBar, const Voice& voice, const Send& s, int low,
                  double vel) {
  NoteCache cache(voice);
  walk(pattern, fromBar, toBar, [&](double at, double len, char c) {
    const double v = (c == 'o' ? 0.6 : 1.0) * vel;
    const auto notes = voicing(chordAt(at), low);
    Send each = s;
    // Dividing by the square root of the count keeps fuller chords about as loud as thin ones:
    // each note gets 0.58 of the gain in a triad and 0.5 in a four-note chord.
    each.gain = s.gain / std::sqrt(double(notes.size()));
    for (size_t k = 0; k < notes.size(); ++k) {
      each.pan = s.pan + (double(k) - double(notes.size() - 1) / 2) * 0.25;
      put(at, cache(midiHz(notes[k]), seconds(len) * 0.9, v), each);
    }
  });
}

void Song::arpeggio(std::string_view pattern, int fromBar, int toBar, const Voice& voice, const Send& s, int low) {
  NoteCache cache(voice);
  int count = 0;
  double lastBar = -1;
  walk(pattern, fromBar, toBar, [&](double at, double len, char c) {
    const double bar = std::floor(at / 16);
    if (bar != lastBar) count = 0;  // each bar starts from the bottom
    lastBar = bar;
    auto notes = voicing(chordAt(at), low);
    const size_t n = notes.size();
    // Repeats the chord an octave higher, so a triad cycles through six notes. n is fixed
    // beforehand, so the loop does not chase its own additions.
    for (size_t k = 0; k < n; ++k) notes.push_back(notes[k] + 12);
    const int note = notes[size_t(count++) % notes.size()];
    Send each = s;
    // count has already moved on, so the first note of each bar is odd and goes left, the next
    // goes right.
    each.pan = s.pan + (count % 2 ? -0.35 : 0.35);
    put(at, cache(midiHz(note), seconds(len) * 0.8, c == 'A' ? 1.0 : 0.7), each);
  });
}

void Song::pad(int fromBar, int toBar, double vel, double pan, double reverbSend, int low) {
  // Three detuned layers; the layer number rides in the velocity slot of the cache key.
  const Voice layer = [](double hz, double gate, double which) {
    const double detune[3] = {-9, 0.5, 9};
    const auto k = size_t(which);
    // The fraction of hz gives different notes different starting phases without random numbers,
    // so the pad does not disturb the drums' noise. Velocity is fixed at 1, as loudness comes from
    // the gain below.
    return snd::pad(hz, gate, 1, detune[k], 0.31 * double(k) + std::fmod(hz, 1.0));
  };
  NoteCache cache(layer);
  for (auto& sp : spans_) {
    // Chords are chosen by where they start: one that began before fromBar is skipped, and one
    // that starts inside plays its full length.
    if (sp.at < fromBar * 16.0 || sp.at >= toBar * 16.0) continue;
    const auto notes = voicing(sp.chord, low);
    const double g = vel / std::sqrt(double(notes.size()));
    for (size_t k = 0; k < notes.size(); ++k) {
      const double hz = midiHz(notes[k]);
      const double gate = seconds(sp.len) * 0.97;
      put(sp.at, cache(hz, gate, 0), {g * 0.6, pan - 0.7, reverbSend, 0});
      put(sp.at, cache(hz, gate, 1), {g * 0.5, pan, reverbSend, 0});
      put(sp.at, cache(hz, gate, 2), {g * 0.6, pan + 0.7, reverbSend, 0});
    }
  }
}

void Song::drums(std::string_view pattern, int fromBar, int toBar, const Hit& hit, const Send& s, double swing) {
  walk(pattern, fromBar, toBar, [&](double at, double, char c) {
    const double v = c == 'X' ? 1.0 : c == 'o' ? 0.5 : 0.8;
    const bool offbeat = int(std::lround(at)) % 2 == 1;
    // Hits are rendered afresh each time and not cached, so noisy drums vary from hit to hit.
    put(at + (offbeat ? swing : 0), hit(v), s);
  });
}

Stereo Song::mixdown(const Mastering& m) const {
  // Works on a copy and leaves the song as it was, so the same song can be mixed again with other
  // settings.
  Stereo out = mix_;
  echo(echo_, out, seconds(m.echo16), m.echoFeedback, 3800, 1.0, loop_);
  reverb(reverb_, out, m.reverbSize, 0.35, m.reverbGain, loop_);
  return out;
}

Stereo Song::render(const Mastering& m, double inputPeak) const { return finish(mixdown(m), m, inputPeak); }

// Takes a finished mixdown, so a peak measured over several mixes can be passed in. Loops keep
// their exact length; only one-shots are trimmed.
Stereo Song::finish(Stereo out, const Mastering& m, double inputPeak) const {
  master(out, m.peak, m.drive, inputPeak);
  if (!loop_) {
    // One-shots end where their tails fall below hearing, or at the cut, with a short fade.
    int64_t end = out.size();
    if (m.cut > 0) {
      end = std::min(end, secs(m.cut));
    } else {
      while (end > 0 && std::fabs(out.l[size_t(end - 1)]) < 2e-4f && std::fabs(out.r[size_t(end - 1)]) < 2e-4f) --end;
    }
    // Limited to the length that is left, so a very short or silent result cannot index below
    // zero; with end at 0 the loop does not run.
    const int64_t fade = std::min<int64_t>(end, secs(m.cut > 0 ? m.fade : 0.02));
    for (int64_t i = 0; i < fade; ++i) {
      // i counts back from the end: the last sample gets gain 0, and halfway into the fade the
      // gain is 0.25.
      const double x = double(i) / double(fade);
      const auto g = float(x * x);
      out.l[size_t(end - 1 - i)] *= g;
      out.r[size_t(end - 1 - i)] *= g;
    }
    out.l.resize(size_t(end));
    out.r.resize(size_t(end));
  }
  return out;
}

}  // namespace snd
