#pragma once
// The building blocks of our sound generator: oscillators, envelopes, filters, effects and the stereo
// buffer everything is mixed into. Plain standard C++, deterministic: the same build always writes the same
// files (own random generator, no clocks, no library randomness).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbGain(double db) { return std::pow(10.0, db / 20.0); }
inline int64_t secs(double s) { return int64_t(std::llround(s * kRate)); }

// xorshift64*: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  double uni() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double bip() { return uni() * 2 - 1; }                                      // [-1, 1)
 private:
  uint64_t s_;
};

// Band-limited oscillator (polyBLEP corrections on the steps of saw and pulse).
class Osc {
 public:
  explicit Osc(double phase = 0) : ph_(phase) {}
  double sine(double hz) { return std::sin(kTwoPi * step(hz)); }
  double saw(double hz);
  double pulse(double hz, double width);
  double tri(double hz);
  double phase() const { return ph_; }

 private:
  double step(double hz) {  // returns the phase before advancing
    const double p = ph_;
    dt_ = hz / kRate;
    ph_ += dt_;
    ph_ -= std::floor(ph_);
    return p;
  }
  double ph_;
  double dt_ = 0;
};

// Topology-preserving state-variable filter: low, band and high pass from one state, stable under sweeps.
class Svf {
 public:
  void set(double cutoffHz, double q);
  struct Out {
    double lp, bp, hp;
  };
  Out tick(double x);
  double lp(double x) { return tick(x).lp; }
  double bp(double x) { return tick(x).bp; }
  double hp(double x) { return tick(x).hp; }
  void reset() { ic1_ = ic2_ = 0; }

 private:
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  double ic1_ = 0, ic2_ = 0;
};

// One-pole smoother (gentle tone control).
class OnePole {
 public:
  void set(double cutoffHz) { a_ = 1 - std::exp(-kTwoPi * cutoffHz / kRate); }
  double lp(double x) { return y_ += a_ * (x - y_); }
  double hp(double x) { return x - lp(x); }
 private:
  double a_ = 1, y_ = 0;
};

// Attack / decay / sustain / release; gate is how long the key is held. Smooth exponential decays, a
// squared release, so notes never click.
struct Adsr {
  double a = 0.005, d = 0.1, s = 0.7, r = 0.05;
  double at(double t, double gate) const;
  double length(double gate) const { return gate + r; }
};

// Plain decays used everywhere in effects and drums.
inline double expDecay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
// 0 -> 1 over `a` seconds, smoothly.
inline double attack(double t, double a) {
  if (t <= 0) return 0;
  if (t >= a) return 1;
  const double x = t / a;
  return x * x * (3 - 2 * x);
}

// A stereo buffer. A loop buffer wraps writes past its end to its start, so every note's tail and every echo
// flows across the seam and the file loops without a click. A one-shot buffer grows to fit.
class Stereo {
 public:
  Stereo(int64_t frames, bool loop) : loop_(loop), l(size_t(frames), 0.f), r(size_t(frames), 0.f) {}
  int64_t size() const { return int64_t(l.size()); }
  bool loop() const { return loop_; }
  void add(int64_t i, double left, double right) {
    if (!index(i)) return;
    l[size_t(i)] += float(left);
    r[size_t(i)] += float(right);
  }
  // Adds a mono signal starting at `at`, constant-power panned (-1 left .. 1 right).
  void addMono(int64_t at, const std::vector<float>& v, double gain, double pan);
  void mixIn(const Stereo& o, double gain);
  void ensure(int64_t frames);

 private:
  bool index(int64_t& i) {
    const int64_t n = size();
    if (loop_) {
      if (n == 0) return false;
      i %= n;
      if (i < 0) i += n;
      return true;
    }
    if (i < 0) return false;
    if (i >= n) ensure(i + 1);
    return true;
  }
  bool loop_;

 public:
  std::vector<float> l, r;
};

// Effect sends: a mono feed that an effect turns into a stereo return.
// For a loop buffer the effect runs twice round the loop and keeps the second lap, so its state at the seam
// is what it would be after a full loop of playing.
void echo(const std::vector<float>& send, Stereo& out, double delaySeconds, double feedback, double damping,
          double gain, bool loop);
void reverb(const std::vector<float>& send, Stereo& out, double size, double damping, double gain, bool loop);

// Scale to a peak, then a gentle saturation that glues the mix and keeps drum peaks from dictating loudness.
// `inputPeak` > 0 scales as if that were the loudest sample (to master related files at one level).
void master(Stereo& s, double peak, double drive, double inputPeak = 0);
double peakOf(const Stereo& s);
void masterMono(std::vector<float>& s, double peak, double drive);

// 16-bit PCM WAV file, mono if `channels` is 1 (the left channel is written).
bool writeWav(const std::string& path, const Stereo& s, int channels);
bool writeWavMono(const std::string& path, const std::vector<float>& s);

}  // namespace snd
