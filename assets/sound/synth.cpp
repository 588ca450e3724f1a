/*
 * Produces samples one at a time from oscillators, filters and envelopes, sums signals into stereo
 * buffers and writes the result as 16-bit WAV bytes. The echo and reverb read a mono send and add
 * their return to a Stereo, whose loop flag decides whether late samples wrap round or make it
 * longer. Mastering removes the constant offset, measures the peak, then scales and saturates in
 * place, so it belongs after the last mix and before writing, which just clamps and rounds.
 */
#include "assets/sound/synth.h"

#include <algorithm>
#include <cstdio>

namespace snd {

// ---- oscillators ----

namespace {
// Residual of a unit step smoothed over one sample either side of the discontinuity.
double blep(double t, double dt) {
  if (dt <= 0) return 0;
  // Just after the wrap. With dt 0.01 and t 0 this returns -1, so a saw that would read -1 reads
  // 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  // Just before the wrap, mirrored: dt 0.01 and t 0.995 give 0.25, pulling a saw down from 0.99 to
  // 0.74.
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
}  // namespace

double Osc::saw(double hz) {
  // step() also sets dt_, so it must run before blep() reads it.
  const double p = step(hz);
  return 2 * p - 1 - blep(p, dt_);
}

double Osc::pulse(double hz, double width) {
  const double p = step(hz);
  double v = p < width ? 1 : -1;
  v += blep(p, dt_);
  // Shifts the phase so the falling edge lands on 0, where blep() expects its step: at width 0.25,
  // p = 0.25 becomes q = 0.
  double q = p + 1 - width;
  q -= std::floor(q);
  v -= blep(q, dt_);
  return v - (2 * width - 1);  // a narrow pulse sits off centre; keep it at zero mean
}

double Osc::tri(double hz) {
  const double p = step(hz);
  // Runs from -1 at phase 0 to 1 at phase 0.5 and back. The wave has no jumps, so it needs no
  // blep().
  return 1 - 4 * std::fabs(p - 0.5);
}

// ---- filters ----

void Svf::set(double cutoffHz, double q) {
  // The tangent below grows without bound at half the sample rate, so the cutoff stops short of
  // it.
  cutoffHz = std::clamp(cutoffHz, 10.0, kRate * 0.49);
  const double g = std::tan(kPi * cutoffHz / kRate);
  k_ = 1 / std::max(q, 0.05);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Svf::Out Svf::tick(double x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Only these two integrator states carry over between samples, which lets set() change the
  // coefficients mid-signal without a restart.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

// ---- envelope ----

double Adsr::at(double t, double gate) const {
  auto held = [&](double u) {
    if (u < a) return attack(u, a);
    return s + (1 - s) * std::exp(-(u - a) / std::max(d, 1e-4));
  };
  if (t < 0) return 0;
  if (t < gate) return held(t);
  // The release starts from whatever level the key was let go at, even mid-attack. Halfway
  // through, a quarter of that level is left, and it reaches exactly 0 at gate + r, the time
  // length() reports.
  const double rel = (t - gate) / std::max(r, 1e-4);
  if (rel >= 1) return 0;
  return held(gate) * (1 - rel) * (1 - rel);
}

// ---- buffer ----

void Stereo::addMono(int64_t at, const std::vector<float>& v, double gain, double pan) {
  // Centre gives a gain of 1 on both sides; hard left gives about 1.41 on the left and 0 on the
  // right, keeping the summed power equal.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
  const double gl = std::cos(angle) * gain * std::sqrt(2.0);
  const double gr = std::sin(angle) * gain * std::sqrt(2.0);
  // Grows once up front; otherwise add() would resize for each sample past the end.
  if (!loop_) ensure(at + int64_t(v.size()));
  for (size_t k = 0; k < v.size(); ++k) add(at + int64_t(k), v[k] * gl, v[k] * gr);
}

void Stereo::mixIn(const Stereo& o, double gain) {
  if (!loop_) ensure(o.size());
  for (int64_t i = 0; i < o.size(); ++i) add(i, o.l[size_t(i)] * gain, o.r[size_t(i)] * gain);
}

// Never shrinks, and resizes both channels together because size() looks at the left one alone.
void Stereo::ensure(int64_t frames) {
  if (frames > size()) {
    l.resize(size_t(frames), 0.f);
    r.resize(size_t(frames), 0.f);
  }
}

// ---- effects ----

void echo(const std::vector<float>& send, Stereo& out, double delaySeconds, double feedback, double damping,
          double gain, bool loop) {
  // At least one sample, so the delay lines are never empty and idx stays valid.
  const auto d = size_t(std::max<int64_t>(1, secs(delaySeconds)));
  std::vector<double> bl(d, 0.0), br(d, 0.0);
  OnePole tone;
  tone.set(damping);
  const auto n = int64_t(send.size());
  // A one-shot gets room for the repeats to die away.
  const int64_t repeats = feedback > 0 && feedback < 1 ? int64_t(std::ceil(std::log(0.001) / std::log(feedback))) : 1;
  const int64_t tail = loop ? 0 : int64_t(d) * repeats;
  const int laps = loop ? 2 : 1;
  if (!loop) out.ensure(n + tail);
  // The position, delay lines and tone filter are deliberately not reset between laps; the second
  // lap starts with what the first left in them.
  size_t idx = 0;
  for (int lap = 0; lap < laps; ++lap) {
    const bool keep = lap == laps - 1;
    for (int64_t i = 0; i < n + tail; ++i) {
      const double x = i < n ? send[size_t(i)] : 0.0;
      // Both outputs are read before their slots are overwritten. An impulse leaves on the left
      // after one delay, on the right after two at the same level, and on the left again after
      // three, filtered and scaled by feedback.
      const double yl = bl[idx], yr = br[idx];
      bl[idx] = x + tone.lp(yr) * feedback;  // ping-pong: left feeds right, right feeds back left
      br[idx] = yl;
      if (++idx == d) idx = 0;
      if (keep) out.add(i, yl * gain, yr * gain);
    }
  }
}

namespace {
class Comb {
 public:
  explicit Comb(size_t n) : buf_(n, 0.0) {}
  // The feedback passes through a one-pole low pass, so high notes fade sooner. A damp of 0 leaves
  // it unfiltered; at 1 nothing is fed back.
  double tick(double x, double fb, double damp) {
    const double y = buf_[i_];
    f_ = y * (1 - damp) + f_ * damp;
    buf_[i_] = x + f_ * fb;
    if (++i_ == buf_.size()) i_ = 0;
    return y;
  }
 private:
  std::vector<double> buf_;
  size_t i_ = 0;
  double f_ = 0;
};

class Allpass {
 public:
  explicit Allpass(size_t n) : buf_(n, 0.0) {}
  // An impulse of 1 returns -1 at once, 1 after one buffer length, then 0.5, 0.25 and so on,
  // thickening the comb echoes.
  double tick(double x) {
    const double b = buf_[i_];
    buf_[i_] = x + b * 0.5;
    if (++i_ == buf_.size()) i_ = 0;
    return b - x;
  }
 private:
  std::vector<double> buf_;
  size_t i_ = 0;
};

struct ReverbChannel {
  std::vector<Comb> combs;
  std::vector<Allpass> passes;
  ReverbChannel(int spread) {
    // Mutually prime lengths (samples at 44.1 kHz) so the echoes never line up into a pitch.
    for (int n : {1103, 1187, 1277, 1361, 1439, 1523}) combs.emplace_back(size_t(n + spread));
    for (int n : {563, 439, 347}) passes.emplace_back(size_t(n + spread));
  }
  // The combs run side by side on the same input; the all-passes then run in series on their sum.
  double tick(double x, double fb, double damp) {
    double y = 0;
    for (auto& c : combs) y += c.tick(x, fb, damp);
    for (auto& p : passes) y = p.tick(y);
    return y;
  }
};
}  // namespace

void reverb(const std::vector<float>& send, Stereo& out, double size, double damping, double gain, bool loop) {
  // The right channel's delays are each 23 samples longer, so the two sides differ and a mono send
  // comes back wide.
  ReverbChannel left(0), right(23);
  // Ranges from 0.7 to 0.98, staying below 1 so the combs die away; size 0.5 gives 0.84.
  const double fb = 0.7 + 0.28 * std::clamp(size, 0.0, 1.0);
  const auto n = int64_t(send.size());
  const int64_t tail = loop ? 0 : secs(0.5 + 3.0 * size);
  const int laps = loop ? 2 : 1;
  if (!loop) out.ensure(n + tail);
  for (int lap = 0; lap < laps; ++lap) {
    const bool keep = lap == laps - 1;
    for (int64_t i = 0; i < n + tail; ++i) {
      const double x = (i < n ? send[size_t(i)] : 0.0) * 0.12;
      const double yl = left.tick(x, fb, damping);
      const double yr = right.tick(x, fb, damping);
      if (keep) out.add(i, yl * gain, yr * gain);
    }
  }
}

// ---- output ----

namespace {
void shape(std::vector<float>& v, double scale, double peak, double drive) {
  // Dividing by tanh(drive) makes an input at full scale land exactly on peak. With drive 1.2, a
  // half-scale sample comes out at about 0.64 of peak, so quiet parts gain more than loud ones.
  const double norm = drive > 0 ? std::tanh(drive) : 1;
  for (auto& x : v) {
    const double y = x * scale;
    x = float(drive > 0 ? std::tanh(drive * y) / norm * peak : y * peak);
  }
}
double peakOf(const std::vector<float>& v) {
  double p = 0;
  for (float x : v) p = std::max(p, double(std::fabs(x)));
  return p;
}
}  // namespace

double peakOf(const Stereo& s) { return std::max(peakOf(s.l), peakOf(s.r)); }

namespace {
// Loops lose their mean (a constant shift cannot break the seam); one-shots go through a 10 Hz high pass, which
// keeps their silent start silent.
void removeDc(std::vector<float>& v, bool loop) {
  if (v.empty()) return;
  if (loop) {
    double mean = 0;
    for (float x : v) mean += x;
    mean /= double(v.size());
    for (auto& x : v) x = float(x - mean);
    return;
  }
  OnePole dc;
  dc.set(10);
  for (auto& x : v) x = float(dc.hp(x));
}
}  // namespace

void master(Stereo& s, double peak, double drive, double inputPeak) {
  removeDc(s.l, s.loop());
  removeDc(s.r, s.loop());
  // Measured after removeDc(), since an offset would shift the peak. One value serves both
  // channels, which keeps the stereo balance.
  const double p = inputPeak > 0 ? inputPeak : peakOf(s);
  // A silent buffer has no peak to divide by.
  if (p <= 0) return;
  shape(s.l, 1 / p, peak, drive);
  shape(s.r, 1 / p, peak, drive);
}

void masterMono(std::vector<float>& s, double peak, double drive) {
  removeDc(s, false);
  const double p = peakOf(s);
  if (p <= 0) return;
  shape(s, 1 / p, peak, drive);
}

namespace {
bool writeFile(const std::string& path, const std::vector<int16_t>& pcm, int channels) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const auto dataBytes = uint32_t(pcm.size() * 2);
  uint8_t h[44];
  size_t at = 0;
  // Writes the low byte first whatever the machine's own byte order, as WAV requires.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h[at++] = uint8_t(v >> (8 * i));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) h[at++] = uint8_t(t[i]);
  };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(uint32_t(channels), 2);
  put(kRate, 4);
  put(uint32_t(kRate * channels * 2), 4);
  put(uint32_t(channels * 2), 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  std::vector<uint8_t> body(pcm.size() * 2);
  for (size_t i = 0; i < pcm.size(); ++i) {
    body[2 * i] = uint8_t(uint16_t(pcm[i]));
    body[2 * i + 1] = uint8_t(uint16_t(pcm[i]) >> 8);
  }
  bool ok = std::fwrite(h, 1, sizeof h, f) == sizeof h;
  ok = ok && std::fwrite(body.data(), 1, body.size(), f) == body.size();
  // The file is closed even after a failed write, and an error that shows up only on closing still
  // counts as failure.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}
// Scaling by 32767 on both sides keeps the range symmetric: -1 becomes -32767.
int16_t pcm16(float x) { return int16_t(std::lrint(std::clamp(double(x), -1.0, 1.0) * 32767.0)); }
}  // namespace

bool writeWav(const std::string& path, const Stereo& s, int channels) {
  std::vector<int16_t> pcm;
  pcm.reserve(size_t(s.size() * channels));
  for (int64_t i = 0; i < s.size(); ++i) {
    pcm.push_back(pcm16(s.l[size_t(i)]));
    // Stereo samples are interleaved left, right for each frame.
    if (channels == 2) pcm.push_back(pcm16(s.r[size_t(i)]));
  }
  return writeFile(path, pcm, channels);
}

bool writeWavMono(const std::string& path, const std::vector<float>& s) {
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i) pcm[i] = pcm16(s[i]);
  return writeFile(path, pcm, 1);
}

}  // namespace snd
