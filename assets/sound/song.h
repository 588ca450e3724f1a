#pragma once
// The arranger: a song is a grid of sixteenth notes with a chord per span. Parts (melody, bass, chords, drums)
// are written as short text patterns and placed on that grid; render() runs the effects and the master.
//
// Pattern text, one character per sixteenth: a symbol starts a note, '-' holds it, '.' is silence.
//   bass:   R root, O root an octave up, 5 fifth, 3 third, 7 seventh, L fifth below the root
//   chords: x full hit, o soft hit
//   arps:   a next chord tone upwards, A the same but accented
//   drums:  x hit, o soft hit, X accent
// Melodies are note lists: "G4:2 C5:2 r:4" (name, octave, length in sixteenths; r is a rest).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/sound/instruments.h"

namespace snd {

struct Chord {
  int root = 0;            // pitch class, C = 0
  std::vector<int> tones;  // semitones above the root, 0 first
  int bass = 0;            // pitch class of the bass note (slash chords)
};
// "C", "Am", "F#m7", "Bbmaj7", "G7", "Dsus4", "C/E", "Cadd9", "Bdim"
Chord parseChord(std::string_view symbol);
// The chord's tones, each moved into [low, low + 12), sorted.
std::vector<int> voicing(const Chord& c, int low);

struct MelNote {
  double at;   // sixteenths from the song start
  double len;  // sixteenths
  int midi;
};
std::vector<MelNote> parseMelody(std::string_view text, double at = 0);
int noteNumber(std::string_view name);  // "C4" = 60, "F#5", "Bb3"

struct Send {
  double gain = 1;
  double pan = 0;     // -1 left .. 1 right
  double reverb = 0;  // send amounts
  double echo = 0;
};

class Song {
 public:
  Song(double bpm, int bars, bool loop, uint64_t seed);

  double bpm() const { return bpm_; }
  int bars() const { return bars_; }
  bool loop() const { return loop_; }
  double sixteenth() const { return step_; }  // samples
  int64_t sampleAt(double at16) const { return int64_t(std::llround(at16 * step_)); }
  double seconds(double len16) const { return len16 * step_ / kRate; }
  Rng& rng() { return rng_; }

  // One chord symbol per bar; "F G" splits the bar in halves, "C . . G7" gives quarters ('.' repeats).
  void setChords(const std::vector<std::string>& bars);
  const Chord& chordAt(double at16) const;

  // Places a rendered sound at a grid position.
  void put(double at16, const Mono& v, const Send& s);

  using Voice = std::function<Mono(double hz, double gateSeconds, double vel)>;
  // A melody on a voice; gate is the fraction of each note's length the key is held.
  void melody(std::string_view notes, double at16, const Voice& voice, const Send& s, int transpose = 0,
              double gate = 0.9, double vel = 1);
  // A bass pattern (one bar, repeated over the bars [fromBar, toBar)).
  void bassline(std::string_view pattern, int fromBar, int toBar, const Voice& voice, const Send& s,
                int octaveBase = 36);
  // Chord hits on the given voice, voiced upwards from `low`.
  void chords(std::string_view pattern, int fromBar, int toBar, const Voice& voice, const Send& s, int low = 55,
              double vel = 1);
  // Rising arpeggio over two octaves of chord tones from `low`.
  void arpeggio(std::string_view pattern, int fromBar, int toBar, const Voice& voice, const Send& s, int low = 67);
  // Pad: each chord span held, three detuned voices spread across the stereo field.
  void pad(int fromBar, int toBar, double vel, double pan, double reverbSend, int low = 55);
  // A drum lane; `swing` delays the off-beat sixteenths by that fraction of a sixteenth.
  using Hit = std::function<Mono(double vel)>;
  void drums(std::string_view pattern, int fromBar, int toBar, const Hit& hit, const Send& s, double swing = 0);

  struct Mastering {
    double reverbSize = 0.5;
    double reverbGain = 1;
    double echo16 = 3;  // echo time in sixteenths (3 = dotted eighth)
    double echoFeedback = 0.35;
    double peak = 0.89;
    double drive = 1.2;
    // One-shots: cut at this many seconds, fading over the last `fade` (0: end where the tail goes quiet).
    // A jingle that leads into music is cut at its last bar line, so the music comes in on the beat.
    double cut = 0;
    double fade = 0.12;
  };
  // Effects only (no master): for files that must share one level.
  Stereo mixdown(const Mastering& m) const;
  // Effects, master (scaled as if `inputPeak` were the loudest sample, when given) and, for a one-shot,
  // the silent tail trimmed.
  Stereo render(const Mastering& m, double inputPeak = 0) const;
  Stereo finish(Stereo mixed, const Mastering& m, double inputPeak = 0) const;

 private:
  struct Span {
    double at, len;
    Chord chord;
  };
  void send(std::vector<float>& bus, int64_t at, const Mono& v, double gain);

  double bpm_;
  int bars_;
  bool loop_;
  double step_;
  Rng rng_;
  std::vector<Span> spans_;
  Stereo mix_;
  std::vector<float> reverb_, echo_;
};

}  // namespace snd
