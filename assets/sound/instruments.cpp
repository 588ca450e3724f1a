/*
 * Renders single notes and drum hits as mono sample buffers, computed one sample at a time from
 * the time since onset. A voice first fixes its length from the gate, its envelope or a constant,
 * then multiplies oscillators, FM sines or filtered noise by an amplitude curve and by vel.
 * Oscillators, filters and phase sums live inside one call, so notes share no state; the one thing
 * that carries over between calls is the caller's Rng, which noisy drums advance once per sample.
 * A buffer length and the fade that ends in it are separate numbers that must be changed together.
 */
#include "assets/sound/instruments.h"

#include <algorithm>

namespace snd {

namespace {
// Clamped to one sample, so a zero or negative duration still gives a non-empty, silent buffer.
Mono buffer(double seconds) { return Mono(size_t(std::max<int64_t>(1, secs(seconds))), 0.f); }
double timeOf(size_t i) { return double(i) / kRate; }
// Filters are re-tuned every few samples: a sweep needs no more, and tan() is the costly part.
constexpr size_t kRetune = 16;
}  // namespace

Mono lead(double hz, double gate, double vel, const LeadTone& tone) {
  Mono out = buffer(tone.env.length(gate));
  Osc a, b(0.37);
  Svf f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Vibrato is in semitones and is held back until 0.14 s, so short notes stay straight.
    // Dividing by 12 turns it into octaves: the default 0.18 peaks at 2^0.015, about 1% sharp.
    const double vib = tone.vibrato * attack(t - 0.14, 0.25) * std::sin(kTwoPi * 5.6 * t);
    const double f0 = hz * std::pow(2.0, vib / 12);
    const double x = a.pulse(f0, tone.width) * (1 - tone.sawMix) + b.saw(f0 * 1.0045) * tone.sawMix;
    const double e = tone.env.at(t, gate);
    // Runs at i = 0, so the filter is tuned before its first sample. With the default tone the
    // cutoff moves between 1940 Hz at e = 0 and 3700 Hz at e = 1.
    if (i % kRetune == 0) f.set(500 + tone.cutoff * (0.45 + 0.55 * e), 0.75);
    out[i] = float(f.lp(x) * e * vel);
  }
  return out;
}

Mono bell(double hz, double gate, double vel, const BellTone& tone) {
  // The ring follows the gate but stops at five decays, where the level is e^-5, under 1%. With
  // decay 0.7 and gate 0.5 it is min(1.9, 3.5) = 1.9 s. decay must be above zero, since it is also
  // a divisor below.
  const double ring = std::min(gate + tone.decay * 2, tone.decay * 5);
  Mono out = buffer(ring + 0.25);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double index = tone.index * (0.15 + 0.85 * std::exp(-t / (tone.decay * 0.25)));
    double amp = std::exp(-t / tone.decay) * attack(t, 0.0015);
    // The 0.25 s ramp reaches zero where the buffer ends; the same 0.25 is added to its length
    // above.
    if (t > ring) amp *= std::max(0.0, 1 - (t - ring) / 0.25);
    const double mod = std::sin(kTwoPi * hz * tone.ratio * t);
    double c = std::sin(kTwoPi * hz * t + index * mod);
    // Both carriers share one modulator and differ by 0.35% in pitch, so they beat slowly. The
    // weights sum to 1, which keeps the level bounded for shimmer between 0 and 1.
    if (tone.shimmer > 0) c = c * (1 - tone.shimmer) + std::sin(kTwoPi * hz * 1.0035 * t + index * mod) * tone.shimmer;
    out[i] = float(c * amp * vel);
  }
  return out;
}

Mono epiano(double hz, double gate, double vel) {
  Mono out = buffer(gate + 0.2);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double body = 1.1 * std::exp(-t / 0.5) + 0.2;
    const double tine = 0.9 * std::exp(-t / 0.015);
    // m is a phase offset in radians, not sound: a slow part at the note's pitch, falling from 1.3
    // to 0.2, and a 15 ms burst at 13 times the pitch for the strike.
    const double m = body * std::sin(kTwoPi * hz * t) + tine * std::sin(kTwoPi * hz * 13 * t);
    double amp = std::exp(-t / 1.4) * attack(t, 0.002);
    if (t > gate) amp *= std::max(0.0, 1 - (t - gate) / 0.2);
    out[i] = float(std::sin(kTwoPi * hz * t + m) * amp * vel);
  }
  return out;
}

Mono bass(double hz, double gate, double vel, double brightness) {
  const Adsr env{0.003, 0.2, 0.72, 0.035};
  Mono out = buffer(env.length(gate));
  Osc a, b(0.5), c;
  Svf f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double x = 0.6 * a.saw(hz) + 0.4 * b.pulse(hz, 0.5);
    if (i % kRetune == 0) f.set(200 + brightness * (350 + 1500 * std::exp(-t / 0.08)), 1.15);
    // The sine joins after the low pass, so the cutoff sweep does not touch it and the low end
    // stays steady while the brightness falls.
    const double y = f.lp(x) + 0.55 * c.sine(hz);
    out[i] = float(y * env.at(t, gate) * vel);
  }
  return out;
}

Mono pluck(double hz, double gate, double vel) {
  Mono out = buffer(gate + 0.05);
  Osc a, b(0.21), c(0.63);
  Svf f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double x = 0.4 * a.saw(hz * 0.9965) + 0.4 * b.saw(hz * 1.0035) + 0.3 * c.pulse(hz, 0.3);
    if (i % kRetune == 0) f.set(800 + 3600 * std::exp(-t / 0.045), 0.9);
    // Falls to 35% rather than to silence, so a held note sustains until the gate; the next line
    // then fades it over the 0.05 s added to the buffer.
    double amp = attack(t, 0.002) * (0.35 + 0.65 * std::exp(-t / 0.07));
    if (t > gate) amp *= std::max(0.0, 1 - (t - gate) / 0.05);
    out[i] = float(f.lp(x) * amp * vel);
  }
  return out;
}

Mono pad(double hz, double gate, double vel, double detuneCents, double phase) {
  const Adsr env{0.3, 0.8, 0.8, 0.45};
  Mono out = buffer(env.length(gate));
  Osc a(phase), b(phase * 0.5 + 0.25);
  const double f1 = hz * std::pow(2.0, detuneCents / 1200);
  Svf f;
  // The cutoff never moves here, so one tuning before the loop is enough.
  f.set(1500, 0.6);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double x = 0.7 * a.saw(f1) + 0.3 * b.tri(f1 * 2.002);
    out[i] = float(f.lp(x) * env.at(t, gate) * vel);
  }
  return out;
}

Mono arp(double hz, double gate, double vel) {
  Mono out = buffer(gate + 0.04);
  Osc a;
  OnePole tone;
  tone.set(4500);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    double amp = attack(t, 0.002) * std::exp(-t / 0.085);
    if (t > gate) amp *= std::max(0.0, 1 - (t - gate) / 0.04);
    out[i] = float(tone.lp(a.pulse(hz, 0.125)) * amp * vel);
  }
  return out;
}

Mono brass(double hz, double gate, double vel) {
  const Adsr env{0.025, 0.35, 0.8, 0.12};
  Mono out = buffer(env.length(gate));
  Osc a, b(0.4), c(0.8);
  Svf f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double vib = 0.12 * attack(t - 0.25, 0.3) * std::sin(kTwoPi * 5.2 * t);
    const double f0 = hz * std::pow(2.0, vib / 12);
    const double x = 0.45 * a.saw(f0 * 0.997) + 0.45 * b.saw(f0 * 1.003) + 0.2 * c.pulse(f0, 0.4);
    const double e = env.at(t, gate);
    if (i % kRetune == 0) f.set(350 + 3000 * e * (0.75 + 0.25 * std::exp(-t / 0.1)), 0.8);
    out[i] = float(f.lp(x) * e * vel);
  }
  return out;
}

// ---- drums ----

Mono kick(double vel) {
  Mono out = buffer(0.38);
  double ph = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f = 47 + 125 * std::exp(-t / 0.028);
    // The pitch drops from 172 to 47 Hz, so phase is summed step by step. Using sin(kTwoPi * f *
    // t) with a changing f would bend the pitch further than f says.
    ph += f / kRate;
    const double body = std::sin(kTwoPi * ph) * std::exp(-t / 0.2) * attack(t, 0.0008);
    const double click = 0.3 * std::sin(kTwoPi * 1600 * t) * std::exp(-t / 0.0035);
    out[i] = float(std::tanh(1.7 * (body + click)) * vel);
  }
  return out;
}

Mono snare(double vel, Rng& rng) {
  Mono out = buffer(0.3);
  Svf bp, hp;
  bp.set(2400, 0.55);
  hp.set(900, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double tone = (0.6 * std::sin(kTwoPi * 186 * t) + 0.3 * std::sin(kTwoPi * 334 * t)) * std::exp(-t / 0.045);
    // One draw feeds both filters. Drawing twice would shift the generator for every later noisy
    // hit.
    const double n = rng.bip();
    const double noise = (0.6 * bp.bp(n) + 0.4 * hp.hp(n)) * std::exp(-t / 0.11);
    out[i] = float((0.7 * tone + 1.1 * noise) * attack(t, 0.0007) * vel);
  }
  return out;
}

Mono clap(double vel, Rng& rng) {
  Mono out = buffer(0.32);
  Svf bp;
  bp.set(1150, 1.3);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    double env = 0;
    // Three short bursts 10.5 ms apart, then a longer tail from 28 ms. The t >= at test is needed
    // because the exponential is above 1 before its onset: about 45 at t = 0 for the third burst.
    for (double at : {0.0, 0.0105, 0.021}) env += t >= at ? std::exp(-(t - at) / 0.0055) : 0;
    env += t >= 0.028 ? 0.75 * std::exp(-(t - 0.028) / 0.1) : 0;
    out[i] = float(bp.bp(rng.bip()) * env * vel * 1.6);
  }
  return out;
}

namespace {
// Six detuned squares: the metallic core of hats and cymbals.
class Metal {
 public:
  explicit Metal(double scale) : scale_(scale) {}
  // Advances all six oscillators by one sample, so call it exactly once per output sample.
  // Dividing by 6 keeps the sum within the range of one square.
  double tick() {
    double s = 0;
    for (size_t k = 0; k < 6; ++k) s += osc_[k].pulse(kFreqs[k] * scale_, 0.5);
    return s / 6;
  }
 private:
  static constexpr double kFreqs[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  double scale_;
  Osc osc_[6] = {Osc(0.1), Osc(0.7), Osc(0.3), Osc(0.9), Osc(0.5), Osc(0.2)};
};
}  // namespace

Mono hat(double vel, double decay, Rng& rng) {
  // After 4.5 decays the level is about 1%, so the cut is not heard. A decay of 0.03 gives 0.145
  // s.
  Mono out = buffer(decay * 4.5 + 0.01);
  Metal metal(1.9);
  Svf hp, bp;
  hp.set(7200, 0.8);
  bp.set(10500, 0.9);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double x = 0.55 * metal.tick() + 0.45 * rng.bip();
    const double y = hp.hp(x) * 0.7 + bp.bp(x) * 0.5;
    out[i] = float(y * std::exp(-t / decay) * attack(t, 0.0004) * vel);
  }
  return out;
}

Mono tambourine(double vel, Rng& rng) {
  Mono out = buffer(0.25);
  Metal metal(3.1);
  Svf bp;
  bp.set(8800, 2.2);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double env = std::exp(-t / 0.045) + (t > 0.016 ? 0.6 * std::exp(-(t - 0.016) / 0.06) : 0);
    const double x = 0.5 * metal.tick() + 0.5 * rng.bip();
    out[i] = float(bp.bp(x) * env * attack(t, 0.001) * vel * 1.4);
  }
  return out;
}

Mono crash(double vel, Rng& rng) {
  Mono out = buffer(2.6);
  Metal metal(2.4);
  Svf hp;
  hp.set(4200, 0.7);
  OnePole soft;
  soft.set(9000);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double x = 0.4 * metal.tick() + 0.6 * rng.bip();
    // The exponential alone would still be at 3% after 2.6 s; the linear factor brings it to zero
    // at the buffer's end.
    const double env = std::exp(-t / 0.75) * attack(t, 0.002) * std::max(0.0, 1 - t / 2.6);
    out[i] = float(soft.lp(hp.hp(x)) * env * vel);
  }
  return out;
}

Mono tom(double hz, double vel, Rng& rng) {
  Mono out = buffer(0.45);
  double ph = 0;
  Svf bp;
  bp.set(hz * 4, 1.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Starts at one and a half times hz and settles on it: 165 Hz down to 110 for a 110 Hz tom.
    ph += hz * (1 + 0.5 * std::exp(-t / 0.05)) / kRate;
    const double body = std::sin(kTwoPi * ph) * std::exp(-t / 0.22);
    const double hit = bp.bp(rng.bip()) * std::exp(-t / 0.02) * 0.6;
    out[i] = float(std::tanh(1.3 * (body + hit)) * attack(t, 0.001) * vel);
  }
  return out;
}

Mono shaker(double vel, Rng& rng) {
  Mono out = buffer(0.12);
  Svf bp;
  bp.set(6500, 1.1);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    out[i] = float(bp.bp(rng.bip()) * attack(t, 0.012) * std::exp(-t / 0.035) * vel * 1.3);
  }
  return out;
}

}  // namespace snd
