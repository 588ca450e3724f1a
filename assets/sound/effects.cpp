// Short effects, mono. Bright, quick and rounded: they repeat all game long, so nothing harsh or long.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "assets/sound/catalog.h"
#include "assets/sound/instruments.h"
#include "assets/sound/song.h"

namespace snd {

namespace {

// Builds each short effect by adding layers (oscillator tones, filtered noise, bell chimes) into
// one growing mono buffer, and lists the makers by name for a caller to run. Pitch, loudness and
// filter cutoff are curves, functions of the time in seconds since the layer began. A typical
// effect mixes its layers with mixAt, may pass the sum through withRoom, and ends in finish, which
// masters, trims and fades it; swingLoop skips finish so that its ends still meet. The two
// fanfares are rendered as songs and folded to mono before finish. Noise seeds are fixed numbers,
// and no effect depends on another.
enum class Wave { Sine, Square, Pulse, Tri, Saw };

using Curve = std::function<double(double t)>;

Curve constant(double v) {
  return [v](double) { return v; };
}
// Exponential glide from a to b over `time` seconds, then held.
Curve glide(double a, double b, double time) {
  // The pitch moves by equal ratios in equal times, which the ear hears as an even slide. For
  // glide(480, 1250, 0.05), halfway at 0.025 s gives 480 * sqrt(2.604), about 775 Hz, not the
  // arithmetic middle of 865. Both ends must be above zero, and so must the time.
  return [=](double t) { return a * std::pow(b / a, std::clamp(t / time, 0.0, 1.0)); };
}
// A struck sound: quick attack, exponential decay, faded to zero at `len`.
Curve strike(double decay, double len, double attackTime = 0.002) {
  // The decay is the time to fall to about 37%, not the length of the sound. With strike(0.1, 0.2)
  // the exponential is still at 0.14 when the sound ends, so the last factor ramps down over the
  // final 10 ms to avoid a click. Past len the value stays 0.
  return
      [=](double t) { return attack(t, attackTime) * std::exp(-t / decay) * std::clamp((len - t) / 0.01, 0.0, 1.0); };
}

// The length and the amp curve are set separately and must be changed together: a curve shorter
// than len leaves silence at the end, and a longer one is cut off before its fade. Width matters
// for Wave::Pulse alone, as Square is fixed at 0.5.
struct ToneSpec {
  double len = 0.2;
  Curve hz = constant(440);
  Curve amp = strike(0.1, 0.2);
  Wave wave = Wave::Square;
  double width = 0.5;
  double lowpass = 0;                 // Hz; 0 = open
  double vibratoHz = 0, vibrato = 0;  // rate, depth in semitones
};

Mono tone(const ToneSpec& s) {
  // At least one sample comes out, even for a length of zero.
  Mono out(size_t(std::max<int64_t>(1, secs(s.len))), 0.f);
  // One oscillator serves the whole tone, so a gliding pitch is fed to it sample by sample instead
  // of restarting the wave.
  Osc o;
  OnePole f;
  f.set(s.lowpass > 0 ? s.lowpass : 20000);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    double hz = s.hz(t);
    // Depth is in semitones, so it is divided by 12 to get octaves. A depth of 1.2 swings the
    // pitch by a factor of up to 2^0.1, about 7% either way.
    if (s.vibrato > 0) hz *= std::pow(2.0, s.vibrato * std::sin(kTwoPi * s.vibratoHz * t) / 12);
    double x = 0;
    switch (s.wave) {
      case Wave::Sine: x = o.sine(hz); break;
      case Wave::Square: x = o.pulse(hz, 0.5); break;
      case Wave::Pulse: x = o.pulse(hz, s.width); break;
      case Wave::Tri: x = o.tri(hz); break;
      case Wave::Saw: x = o.saw(hz); break;
    }
    // Filtering comes before the amp curve, so the envelope has the last word and its fade to zero
    // also silences what the filter still holds.
    if (s.lowpass > 0) x = f.lp(x);
    out[i] = float(x * s.amp(t));
  }
  return out;
}

// Filtered noise with a cutoff that may move.
Mono noise(double len, uint64_t seed, const Curve& band, double q, const Curve& amp, bool lowpass = false) {
  Mono out(size_t(secs(len)), 0.f);
  // The seed is passed in, not taken from a clock, so an effect can be rendered again with the
  // same noise. Layers of one effect use different seeds to keep their noise from being the same.
  Rng rng(seed);
  Svf f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    // The cutoff is recomputed once every 16 samples to save work and is held in between. Sample 0
    // is included, so the filter is set before its first tick.
    if (i % 16 == 0) f.set(band(t), q);
    const auto o = f.tick(rng.bip());
    out[i] = float((lowpass ? o.lp : o.bp) * amp(t));
  }
  return out;
}

// Adds a layer and lengthens dst when the layer runs past its end; dst never gets shorter. A 0.2 s
// blip mixed at 0.055 s into a 0.07 s buffer makes it 0.255 s long. Negative start times count as
// 0. The two buffers must be different objects, because growing dst would change the size of src
// during the loop.
void mixAt(Mono& dst, const Mono& src, double atSeconds, double gain) {
  const auto at = size_t(std::max<int64_t>(0, secs(atSeconds)));
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.f);
  for (size_t k = 0; k < src.size(); ++k) dst[at + k] += float(src[k] * gain);
}

double hz(const char* note) { return midiHz(noteNumber(note)); }

// A short square blip with a touch of low pass: the house "UI" sound.
Mono blip(double f, double len, double width = 0.5, double decay = 0.06) {
  ToneSpec s;
  s.len = len;
  s.hz = constant(f);
  // The same len goes to the tone and to its envelope, so the closing fade lands on the end of the
  // blip.
  s.amp = strike(decay, len, 0.001);
  s.wave = Wave::Pulse;
  s.width = width;
  s.lowpass = 7000;
  return tone(s);
}

// The bell is always struck at strength 1 and the gain scales the finished samples, so the gain
// alters loudness and leaves the timbre alone. It is rendered for one and a half times the decay.
Mono chime(double f, double decay, double gain = 1, double ratio = 3.0) {
  BellTone b;
  b.ratio = ratio;
  b.index = 1.8;
  b.decay = decay;
  b.shimmer = 0.3;
  Mono m = bell(f, decay * 1.5, 1, b);
  for (auto& x : m) x *= float(gain);
  return m;
}

// A small room on a mono effect, so chimes bloom instead of stopping dead.
Mono withRoom(const Mono& dry, double amount, double size = 0.35) {
  Stereo st(0, false);
  st.addMono(0, dry, 1, 0);
  // The reverb gets its own copy of the dry sound, while the untouched dry signal is already in
  // st.
  std::vector<float> sendBus(dry.begin(), dry.end());
  reverb(sendBus, st, size, 0.4, amount, false);
  // The size is read from st after the reverb has run, not from dry, so the result follows
  // whatever length st has by then.
  Mono out(size_t(st.size()));
  // Averaging keeps the level of a centred sound: 0.4 on both sides stays 0.4, where a plain sum
  // would give 0.8.
  for (size_t i = 0; i < out.size(); ++i) out[i] = (st.l[i] + st.r[i]) * 0.5f;
  return out;
}

Rendered finish(Mono m, double peak, double drive = 0.6) {
  // Mastering must come first, because the silence threshold below is an absolute level and means
  // the same for each effect only once its peak has been set.
  masterMono(m, peak, drive);
  // The tail ends where it sinks below -70 dB: under any music it is gone long before.
  size_t end = m.size();
  while (end > 1 && std::fabs(m[end - 1]) < 3e-4f) --end;
  // The search stops at one sample, so an entirely quiet buffer is cut to a single sample and not
  // to nothing.
  m.resize(end);
  const size_t fade = std::min<size_t>(m.size(), size_t(secs(0.004)));
  // The loop runs backwards from the last sample, which is multiplied by 0. With a fade of 4
  // samples the factors from the end are 0, 0.25, 0.5 and 0.75. It has to follow the trim, or the
  // cut would remove the faded part and leave a step.
  for (size_t i = 0; i < fade; ++i) m[m.size() - 1 - i] *= float(double(i) / double(fade));
  Rendered r;
  r.sound = Stereo(int64_t(m.size()), false);
  // The left side is copied before the right side takes over the buffer; in the other order the
  // copy would be of a moved-from vector.
  r.sound.l = m;
  r.sound.r = std::move(m);
  // Both sides hold the same samples, so this marks the result as mono over the default of 2.
  r.channels = 1;
  return r;
}

// ---- menu and interface ----

Rendered decision() {  // confirm: a bright upward pair
  Mono m;
  mixAt(m, blip(hz("B5"), 0.07, 0.5, 0.05), 0, 0.8);
  // The second note enters at 55 ms while the first, 70 ms long, is in its final fade, so the pair
  // joins without a gap.
  mixAt(m, blip(hz("E6"), 0.2, 0.5, 0.07), 0.055, 0.9);
  mixAt(m, chime(hz("E6"), 0.15), 0.055, 0.35);
  return finish(withRoom(m, 0.25), 0.5);
}

Rendered cancel() {  // back: the same pair, falling and softer
  Mono m;
  ToneSpec a;
  a.len = 0.08;
  a.hz = constant(hz("E5"));
  a.amp = strike(0.05, 0.08);
  a.wave = Wave::Tri;
  mixAt(m, tone(a), 0, 1);
  // The spec is reused for the second note. The first is already rendered and mixed, so these
  // changes no longer affect it; len and amp change together.
  a.len = 0.18;
  a.hz = constant(hz("A4"));
  a.amp = strike(0.07, 0.18);
  mixAt(m, tone(a), 0.065, 1);
  mixAt(m, blip(hz("A4"), 0.12, 0.25, 0.04), 0.065, 0.25);
  return finish(withRoom(m, 0.2), 0.45);
}

Rendered switchClick() {
  Mono m = noise(0.03, 18, constant(3200), 1.5, strike(0.006, 0.03, 0.0003));
  ToneSpec t;
  t.len = 0.04;
  t.hz = glide(2400, 1500, 0.03);
  t.amp = strike(0.008, 0.04, 0.0005);
  t.wave = Wave::Sine;
  // The noise is 30 ms long and this tone 40 ms, so the mix extends the click a little beyond its
  // noise.
  mixAt(m, tone(t), 0, 0.7);
  return finish(m, 0.4);
}

Rendered pauseOn() {  // two soft notes down
  Mono m;
  ToneSpec t;
  t.wave = Wave::Tri;
  t.len = 0.12;
  t.hz = constant(hz("G5"));
  t.amp = strike(0.08, 0.12);
  mixAt(m, tone(t), 0, 1);
  t.len = 0.22;
  t.hz = constant(hz("C5"));
  t.amp = strike(0.1, 0.22);
  mixAt(m, tone(t), 0.09, 1);
  return finish(withRoom(m, 0.2), 0.42);
}

// Only the two pitches are swapped against pauseOn. Lengths, decays, start times and peak are
// equal, so a change to one belongs in the other too.
Rendered pauseOff() {  // and back up
  Mono m;
  ToneSpec t;
  t.wave = Wave::Tri;
  t.len = 0.12;
  t.hz = constant(hz("C5"));
  t.amp = strike(0.08, 0.12);
  mixAt(m, tone(t), 0, 1);
  t.len = 0.22;
  t.hz = constant(hz("G5"));
  t.amp = strike(0.1, 0.22);
  mixAt(m, tone(t), 0.09, 1);
  return finish(withRoom(m, 0.2), 0.42);
}

Rendered shutter() {  // camera: two clicks and the whirr between
  Mono m;
  mixAt(m, noise(0.05, 231, constant(2500), 0.9, strike(0.01, 0.05, 0.0003)), 0, 1);
  mixAt(m, noise(0.06, 232, glide(1800, 900, 0.06), 1.2, strike(0.012, 0.06, 0.0003)), 0.08, 0.8);
  // The whirr spans 0.01 to 0.10 s and bridges the two clicks at 0 and 0.08 s. Its half-sine
  // envelope starts and ends at zero, so it adds no click of its own, and the min stops the sine
  // from turning negative.
  mixAt(m,
        noise(0.09, 233, constant(5000), 2.0, [](double t) { return 0.25 * std::sin(kPi * std::min(1.0, t / 0.09)); }),
        0.01, 1);
  ToneSpec thunk;
  thunk.len = 0.05;
  thunk.wave = Wave::Sine;
  thunk.hz = glide(320, 140, 0.04);
  thunk.amp = strike(0.015, 0.05, 0.0005);
  mixAt(m, tone(thunk), 0.08, 0.6);
  return finish(m, 0.5);
}

Rendered adsChime() {  // a friendly "ding-dong" notification
  Mono m;
  mixAt(m, chime(hz("E6"), 0.35), 0, 1);
  mixAt(m, chime(hz("C6"), 0.5), 0.16, 1);
  return finish(withRoom(m, 0.35, 0.45), 0.5);
}

// ---- play ----

Rendered touch() {  // anchor shot: a quick rising "thwip", light enough for every tap
  Mono m;
  ToneSpec t;
  t.len = 0.1;
  t.wave = Wave::Sine;
  t.hz = glide(480, 1250, 0.05);
  t.amp = strike(0.035, 0.1, 0.001);
  mixAt(m, tone(t), 0, 1);
  ToneSpec body = t;
  // The copy keeps the length and envelope of the first tone. Its glide is exactly double (960 to
  // 2500 against 480 to 1250) over the same time, so it stays an octave above throughout.
  body.wave = Wave::Tri;
  body.hz = glide(960, 2500, 0.05);
  mixAt(m, tone(body), 0, 0.25);
  mixAt(m, noise(0.03, 3, constant(4500), 1.2, strike(0.006, 0.03, 0.0003)), 0, 0.5);
  return finish(m, 0.45);
}

// The swing: air rushing past in one swell per loop. Built from periodic noise and run twice round the loop,
// so its end flows into its start.
Rendered swingLoop() {
  const int64_t n = secs(0.9);
  Rng rng(4);
  // The noise is stored so that both laps filter the same samples; fresh noise on the second lap
  // would break the join.
  std::vector<double> white(static_cast<size_t>(n));
  for (auto& x : white) x = rng.bip();
  Svf band, low;
  Mono out(size_t(n), 0.f);
  // The first lap only brings the filters to the state they have at the end of the loop. The
  // second starts from that state and is the one kept.
  for (int lap = 0; lap < 2; ++lap) {
    for (int64_t i = 0; i < n; ++i) {
      const double ph = double(i) / double(n);
      const double swell = 0.5 - 0.5 * std::cos(kTwoPi * ph);  // 0 at the seam, 1 mid-loop
      if (i % 16 == 0) {
        band.set(420 + 900 * swell, 1.4);
        low.set(260 + 250 * swell, 0.7);
      }
      const double x = white[size_t(i)];
      // Neither layer falls silent at the seam: the band-pass gain runs from 0.3 to 1 and the
      // low-pass gain from 0.14 to 0.35.
      const double y = band.bp(x) * (0.3 + 0.7 * swell * swell) + low.lp(x) * 0.35 * (0.4 + 0.6 * swell);
      if (lap == 1) out[size_t(i)] = float(y);
    }
  }
  // Mastered directly, because the trim and fade in finish would put a dip at the seam on each
  // repeat.
  masterMono(out, 0.32, 0.5);
  Rendered r;
  r.sound = Stereo(n, true);
  r.sound.l = out;
  r.sound.r = out;
  r.channels = 1;
  return r;
}

Rendered collision() {  // bumping into something: a round "bonk"
  Mono m;
  ToneSpec t;
  t.len = 0.28;
  t.wave = Wave::Sine;
  t.hz = glide(330, 120, 0.12);
  t.amp = strike(0.09, 0.28, 0.001);
  mixAt(m, tone(t), 0, 1);
  t.wave = Wave::Tri;
  t.hz = glide(660, 240, 0.12);
  t.amp = strike(0.05, 0.28, 0.001);
  mixAt(m, tone(t), 0, 0.3);
  mixAt(m, noise(0.08, 5, constant(900), 0.8, strike(0.02, 0.08, 0.0005)), 0, 0.6);
  return finish(m, 0.6, 0.8);
}

Rendered meteorHit() {  // a meteor strikes: a crunchy burst with a falling rumble
  Mono m;
  // The last argument selects the low-pass output, so as the cutoff falls from 3000 to 180 Hz the
  // burst loses its highs and leaves the rumble.
  mixAt(m, noise(0.75, 6, glide(3000, 180, 0.45), 0.8, strike(0.2, 0.75, 0.001), true), 0, 1.1);
  mixAt(m, noise(0.2, 7, constant(2500), 0.7, strike(0.04, 0.2, 0.0005)), 0, 0.6);
  ToneSpec t;
  t.len = 0.6;
  t.wave = Wave::Sine;
  t.hz = glide(110, 38, 0.35);
  t.amp = strike(0.18, 0.6, 0.001);
  mixAt(m, tone(t), 0, 0.9);
  // Soft clipping of the whole sum makes the layers distort together and lifts quiet parts more
  // than loud ones: 0.1 becomes 0.18, while 1.0 becomes 0.95. It precedes finish, which sets the
  // final level.
  for (auto& x : m) x = float(std::tanh(1.8 * x));
  return finish(m, 0.66, 0.4);
}

Rendered meteorPop() {  // a meteor appears: a falling whistle trailing sparks
  Mono m;
  ToneSpec t;
  t.len = 0.55;
  t.wave = Wave::Tri;
  t.hz = glide(2100, 520, 0.5);
  // Written out instead of using strike to get a slower attack of 30 ms and a release of 50 ms.
  t.amp = [](double s) { return attack(s, 0.03) * std::exp(-s / 0.3) * std::clamp((0.55 - s) / 0.05, 0.0, 1.0); };
  t.vibratoHz = 14;
  t.vibrato = 0.15;
  mixAt(m, tone(t), 0, 0.8);
  mixAt(m,
        noise(0.55, 8, glide(6000, 1500, 0.5), 1.0,
              [](double s) { return 0.5 * attack(s, 0.05) * std::exp(-s / 0.2); }),
        0, 0.6);
  return finish(withRoom(m, 0.2), 0.5);
}

Rendered fall() {  // losing a life: a wobbling slide whistle down
  Mono m;
  ToneSpec t;
  t.len = 1.0;
  t.wave = Wave::Tri;
  t.hz = glide(880, 140, 0.9);
  // The level sags in a straight line, to 0.66 at 0.85 s, and then fades over the last 0.15 s, so
  // the low end of the slide stays audible where an exponential decay would bury it.
  t.amp = [](double s) { return attack(s, 0.02) * (1 - 0.4 * s) * std::clamp((1.0 - s) / 0.15, 0.0, 1.0); };
  t.vibratoHz = 7;
  t.vibrato = 0.35;
  mixAt(m, tone(t), 0, 1);
  // Copying t carries over the glide and the vibrato, so the quiet pulse layer wobbles in step
  // with the triangle.
  ToneSpec sq = t;
  sq.wave = Wave::Pulse;
  sq.width = 0.3;
  sq.lowpass = 2500;
  mixAt(m, tone(sq), 0, 0.18);
  return finish(withRoom(m, 0.2), 0.55);
}

Rendered coin() {  // the classic two-tone coin
  Mono m;
  // The decay of 0.2 s is longer than the note, so it stays fairly level until its closing fade.
  mixAt(m, blip(hz("B5"), 0.075, 0.5, 0.2), 0, 0.8);
  ToneSpec t;
  t.len = 0.38;
  t.hz = constant(hz("E6"));
  // A ping over a held floor: the level drops quickly towards 0.35, and a straight fade begins at
  // 0.13 s and reaches zero at 0.38 s.
  t.amp = [](double s) {
    return attack(s, 0.001) * (0.35 + 0.65 * std::exp(-s / 0.08)) * std::clamp((0.38 - s) / 0.25, 0.0, 1.0);
  };
  t.wave = Wave::Pulse;
  t.width = 0.5;
  t.lowpass = 8000;
  mixAt(m, tone(t), 0.07, 0.8);
  mixAt(m, chime(hz("E7"), 0.12), 0.07, 0.15);
  return finish(m, 0.45);
}

Rendered lockOn() {  // a target locked: two quick beeps on a rising sweep
  Mono m;
  mixAt(m, blip(hz("A6"), 0.05, 0.25, 0.03), 0, 1);
  mixAt(m, blip(hz("A6"), 0.07, 0.25, 0.04), 0.075, 1);
  ToneSpec sweep;
  sweep.len = 0.15;
  sweep.wave = Wave::Sine;
  sweep.hz = glide(900, 1800, 0.15);
  sweep.amp = [](double s) { return 0.4 * attack(s, 0.02) * std::clamp((0.15 - s) / 0.04, 0.0, 1.0); };
  mixAt(m, tone(sweep), 0, 1);
  return finish(m, 0.42);
}

// Planet cleared: a sparkling run up a major chord.
Rendered clearPlanet() {
  Mono m;
  const char* run[] = {"C6", "E6", "G6", "C7"};
  for (int i = 0; i < 4; ++i) {
    // Each chime rings for 0.45 s but the next starts after 45 ms, so the run piles up into a
    // chord.
    mixAt(m, chime(hz(run[i]), 0.3), i * 0.045, 1);
    mixAt(m, blip(hz(run[i]), 0.06, 0.25, 0.03), i * 0.045, 0.3);
  }
  mixAt(m, noise(0.5, 10, constant(9000), 1.5, [](double s) { return 0.15 * attack(s, 0.05) * std::exp(-s / 0.15); }),
        0.1, 1);
  return finish(withRoom(m, 0.35), 0.55);
}

// Combo steps climb one note each, so a chain audibly rises.
Rendered combo(int level) {
  static const char* kRoots[4] = {"G5", "A5", "B5", "C6"};
  // The level must be 0 to 3, as it indexes the table without a check; effectCatalog passes just
  // these.
  const double root = hz(kRoots[level]);
  Mono m;
  mixAt(m, blip(root, 0.06, 0.5, 0.04), 0, 0.5);
  mixAt(m, chime(root, 0.2), 0, 0.8);
  // A factor of 1.5 is a fifth above the root. The top level adds the octave as well, and the peak
  // rises from 0.5 to 0.59 over the four levels.
  mixAt(m, chime(root * 1.5, 0.25), 0.05, 0.8);
  if (level == 3) mixAt(m, chime(root * 2, 0.35), 0.1, 0.8);
  return finish(withRoom(m, 0.3), 0.5 + 0.03 * level);
}

Rendered buy() {  // purchase: a coin and a rising chime chord
  Mono m;
  mixAt(m, blip(hz("B5"), 0.06, 0.5, 0.1), 0, 0.6);
  mixAt(m, blip(hz("E6"), 0.15, 0.5, 0.06), 0.06, 0.6);
  const char* notes[] = {"G5", "C6", "E6", "G6"};
  for (int i = 0; i < 4; ++i) mixAt(m, chime(hz(notes[i]), 0.35), 0.14 + i * 0.04, 0.8);
  return finish(withRoom(m, 0.35), 0.55);
}

Rendered reward() {  // a prize: a quick arpeggio settling on a shimmering chord
  Mono m;
  const char* run[] = {"C5", "E5", "G5", "C6", "E6"};
  for (int i = 0; i < 5; ++i) mixAt(m, blip(hz(run[i]), 0.09, 0.25, 0.05), i * 0.06, 0.6);
  // The run takes five steps of 0.06 s, so 0.3 s is the next beat, where all four chord notes
  // start together.
  for (const char* n : {"C6", "E6", "G6", "C7"}) mixAt(m, chime(hz(n), 0.5), 0.3, 0.6);
  return finish(withRoom(m, 0.4, 0.5), 0.6);
}

Rendered gold() {  // golden sparkle: high chimes tumbling over a soft shimmer
  Mono m;
  const char* sparkle[] = {"C7", "G6", "E7", "C7", "G7", "E7", "C8"};
  // The gain of 1 is passed just to reach the ratio parameter, raised here from 3 to 3.5.
  for (int i = 0; i < 7; ++i) mixAt(m, chime(hz(sparkle[i]), 0.22, 1, 3.5), i * 0.07, 0.7);
  mixAt(m, noise(0.8, 14, constant(8000), 2.0, [](double s) { return 0.2 * attack(s, 0.1) * std::exp(-s / 0.3); }), 0,
        1);
  return finish(withRoom(m, 0.4, 0.5), 0.5);
}

Rendered starPiece() {  // a star fragment: three twinkles
  Mono m;
  const char* notes[] = {"E7", "B6", "G#7"};
  for (int i = 0; i < 3; ++i) mixAt(m, chime(hz(notes[i]), 0.18, 1, 3.5), i * 0.08, 0.8);
  return finish(withRoom(m, 0.4), 0.45);
}

Rendered bonus() {  // bonus: a fast climb over two octaves
  Mono m;
  const char* run[] = {"C5", "E5", "G5", "C6", "E6", "G6", "C7"};
  for (int i = 0; i < 7; ++i) mixAt(m, blip(hz(run[i]), 0.08, 0.25, 0.04), i * 0.05, 0.7);
  // The seventh blip also starts at 0.3 s on the same note, so the chime prolongs the top of the
  // climb.
  mixAt(m, chime(hz("C7"), 0.4), 0.3, 0.7);
  return finish(withRoom(m, 0.3), 0.55);
}

Rendered limitUp() {  // the life limit rises: a sweep into a bright chord
  Mono m;
  ToneSpec s;
  s.len = 0.4;
  s.wave = Wave::Pulse;
  s.width = 0.25;
  s.lowpass = 5000;
  s.hz = glide(300, 1200, 0.38);
  s.amp = [](double t) { return attack(t, 0.02) * std::clamp((0.4 - t) / 0.05, 0.0, 1.0) * 0.6; };
  mixAt(m, tone(s), 0, 1);
  // The chord enters at 0.38 s, when the sweep reaches its top pitch and is fading out, so one
  // hands over to the other.
  for (const char* n : {"C6", "E6", "G6", "C7"}) mixAt(m, chime(hz(n), 0.45), 0.38, 0.6);
  mixAt(m, blip(hz("C6"), 0.25, 0.5, 0.12), 0.38, 0.35);
  return finish(withRoom(m, 0.35, 0.5), 0.6);
}

// Fanfares built with the song tools, folded to mono.
Rendered fromSong(const Song& s, double peak, double length) {
  const Stereo st = s.render({0.5, 0.8, 3, 0.3, 1.0, 0.8, length, 0.4});
  Mono m(size_t(st.size()));
  for (size_t i = 0; i < m.size(); ++i) m[i] = (st.l[i] + st.r[i]) * 0.5f;
  return finish(std::move(m), peak, 0.6);
}

const Song::Voice kBrassVoice = [](double f, double gate, double vel) { return brass(f, gate, vel); };
const Song::Voice kBellVoice = [](double f, double gate, double vel) {
  return bell(f, gate, vel, {3.0, 2.0, 0.5, 0.3});
};

Rendered hiscore() {  // new high score: a short brass call
  Song s(150, 1, false, 15);
  s.setChords({"C"});
  s.melody("G4:1 C5:1 E5:1 G5:5 E5:1 G5:7", 0, kBrassVoice, {0.6, 0, 0.25, 0.1});
  // Durations count steps, and each line adds up to the 16 of the bar. The bells rest for 8 and
  // come in with the chord, whose pattern also has its x at step 8.
  s.melody("r:8 C6:1 E6:1 G6:6", 0, kBellVoice, {0.3, 0, 0.3, 0.1});
  s.chords("........x-------", 0, 1, [](double f, double g, double v) { return pluck(f, g, v); }, {0.25, 0, 0.2, 0});
  return fromSong(s, 0.62, s.seconds(16) + 0.5);
}

Rendered clear100() {  // a big milestone: a longer fanfare with a cymbal swell
  Song s(140, 2, false, 16);
  // Each bar adds up to 16 steps: 2+1+1+4+2+2+4, then 12+4. The second brass line has the same
  // rhythm, so an edit to one needs the matching edit in the other.
  s.melody("C5:2 E5:1 G5:1 C6:4 B5:2 C6:2 D6:4 | E6:12 r:4 |", 0, kBrassVoice, {0.55, 0, 0.25, 0.1});
  s.melody("G4:2 C5:1 E5:1 G5:4 G5:2 A5:2 B5:4 | C6:12 r:4 |", 0, kBrassVoice, {0.4, 0, 0.25, 0.1});
  s.melody("r:16 C7:1 E7:1 G7:1 C8:6 r:7", 0, kBellVoice, {0.25, 0, 0.3, 0.1});
  s.setChords({"C", "C"});
  s.chords("x-------x-------", 0, 2, [](double f, double g, double v) { return pluck(f, g, v); }, {0.2, 0, 0.2, 0});
  // The snare takes its randomness from the song's own generator, so the song is captured by
  // reference and must stay alive while the voice is in use. The pattern thickens towards the end
  // of the first bar and leads into the crash and kick on the next downbeat.
  s.drums("x...x...x.x.xxxx", 0, 1, [&s](double v) { return snare(v, s.rng()); }, {0.2, 0, 0.2, 0});
  s.drums("x...............", 1, 2, [&s](double v) { return crash(v, s.rng()); }, {0.3, 0, 0.2, 0});
  s.drums("x...............", 1, 2, [](double v) { return kick(v); }, {0.5, 0, 0.1, 0});
  return fromSong(s, 0.66, s.seconds(32) + 0.5);
}

// ---- spare interface sounds (the tables reserve ten) ----

Rendered spare(int i) {
  // Each case fills the buffer and the shared ending masters it. Cases start from a fresh
  // ToneSpec, so a field they don't set keeps its default.
  Mono m;
  ToneSpec t;
  switch (i) {
    case 1:  // pop
      t.len = 0.08;
      t.wave = Wave::Sine;
      t.hz = glide(300, 900, 0.03);
      t.amp = strike(0.025, 0.08);
      m = tone(t);
      break;
    case 2:  // spring
      t.len = 0.35;
      t.wave = Wave::Tri;
      t.hz = glide(200, 600, 0.3);
      t.vibratoHz = 18;
      t.vibrato = 1.2;
      t.amp = strike(0.15, 0.35);
      m = tone(t);
      break;
    case 3:  // zap
      t.len = 0.22;
      t.wave = Wave::Saw;
      t.lowpass = 6000;
      t.hz = glide(2200, 200, 0.2);
      t.amp = strike(0.08, 0.22);
      m = tone(t);
      break;
    case 4:  // sparkle
      // Each step is 4 semitones, a major third, so the fourth chime lands exactly one octave
      // above the first. Dividing by 12.0 keeps the fraction; integer division would lose it.
      for (int k = 0; k < 4; ++k) mixAt(m, chime(hz("C7") * std::pow(2.0, k * 4 / 12.0), 0.12), k * 0.035, 0.8);
      break;
    case 5:  // whoop
      t.len = 0.3;
      t.wave = Wave::Pulse;
      t.width = 0.3;
      t.lowpass = 4000;
      t.hz = glide(250, 1000, 0.28);
      t.amp = strike(0.2, 0.3, 0.01);
      m = tone(t);
      break;
    case 6:  // bubble
      for (int k = 0; k < 3; ++k) {
        t.len = 0.07;
        t.wave = Wave::Sine;
        // Start and end both climb with k: 400 to 900, 550 to 1200, then 700 to 1500 Hz. Each
        // bubble lasts 70 ms and the next begins after 60, so they overlap slightly.
        t.hz = glide(400 + 150 * k, 900 + 300 * k, 0.05);
        t.amp = strike(0.03, 0.07);
        mixAt(m, tone(t), k * 0.06, 1);
      }
      break;
    case 7:  // tick
      m = blip(hz("C7"), 0.03, 0.5, 0.008);
      break;
    case 8:  // thud
      t.len = 0.2;
      t.wave = Wave::Sine;
      t.hz = glide(160, 60, 0.1);
      t.amp = strike(0.06, 0.2);
      m = tone(t);
      mixAt(m, noise(0.05, 88, constant(700), 0.8, strike(0.01, 0.05)), 0, 0.6);
      break;
    case 9:  // chirp
      mixAt(m, blip(hz("G6"), 0.04, 0.25, 0.02), 0, 1);
      mixAt(m, blip(hz("D7"), 0.06, 0.25, 0.03), 0.045, 1);
      break;
    default:  // ding
      m = chime(hz("A6"), 0.35);
      break;
  }
  return finish(withRoom(m, 0.2), 0.45);
}

}  // namespace

// The entries hold functions, so building the list renders nothing; a sound is computed when its
// maker is called. Number prefixes repeat, as in se011_lockon and se011_buy, so the whole name is
// needed to tell entries apart.
std::vector<SoundDef> effectCatalog() {
  std::vector<SoundDef> out = {
      {"se001_decision01", decision}, {"se002_cancel01", cancel},       {"se003_touch01", touch},
      {"se004_swing01", swingLoop},   {"se005_collision01", collision}, {"se006_damage01", meteorHit},
      {"se007_item01", coin},         {"se008_meteo", meteorPop},       {"se009_fall01", fall},
      {"se010_clear", clearPlanet},   {"se011_lockon", lockOn},         {"se011_buy", buy},
      {"se012_ads", adsChime},        {"se013_reward", reward},         {"se014_gold", gold},
      {"se015_hiscore", hiscore},     {"se016_clear100", clear100},     {"se017_bonus", bonus},
      {"se018_switch", switchClick},  {"se019_limitup", limitUp},       {"se020_starpiece", starPiece},
      {"se021_pause", pauseOn},       {"se022_pause_off", pauseOff},    {"se023_shutter", shutter},
  };
  // Names count from 1 but levels from 0, so se010_combo01 plays level 0. The level is captured by
  // value because the maker runs after the loop variable is gone.
  for (int level = 0; level < 4; ++level)
    out.push_back({"se010_combo0" + std::to_string(level + 1), [level] { return combo(level); }});
  // Ten has no case of its own in spare and gets the default ding. The name is padded to two
  // digits, from se_tmp01 to se_tmp10, and copied into the entry's string, so the local buffer may
  // go.
  for (int i = 1; i <= 10; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "se_tmp%02d", i);
    out.push_back({name, [i] { return spare(i); }});
  }
  return out;
}

}  // namespace snd
