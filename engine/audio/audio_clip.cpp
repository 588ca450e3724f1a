#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)),
      channels_(channels == 2 ? 2 : 1),
      rate_(sampleRate),
      frames_(std::int64_t(samples_.size()) / channels_),
      name_(std::move(name)) {
  samples_.resize(size_t(frames_ * channels_));  // drop a dangling half frame
}

std::shared_ptr<const AudioClip> AudioClip::resampled(int sampleRate) const {
  if (sampleRate <= 0 || sampleRate == rate_ || frames_ == 0 || rate_ <= 0)
    return std::make_shared<AudioClip>(samples_, channels_, sampleRate > 0 ? sampleRate : rate_, name_);
  const auto outFrames = std::int64_t(std::llround(double(frames_) * sampleRate / rate_));
  std::vector<std::int16_t> out(size_t(outFrames * channels_));
  const double step = double(rate_) / sampleRate;
  for (std::int64_t j = 0; j < outFrames; ++j) {
    const double src = double(j) * step;
    auto i0 = std::int64_t(src);
    if (i0 >= frames_) i0 = frames_ - 1;
    const std::int64_t i1 = std::min(i0 + 1, frames_ - 1);
    const double f = src - double(i0);
    for (int c = 0; c < channels_; ++c) {
      const double a = samples_[size_t(i0 * channels_ + c)];
      const double b = samples_[size_t(i1 * channels_ + c)];
      out[size_t(j * channels_ + c)] = std::int16_t(std::lround(a + (b - a) * f));
    }
  }
  return std::make_shared<AudioClip>(std::move(out), channels_, sampleRate, name_);
}

// ---- WAV ----

namespace {

std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
};

bool readFormat(const std::uint8_t* p, size_t size, Format& f, std::string* error) {
  if (size < 16) return fail(error, "fmt chunk too short");
  f.tag = u16(p);
  f.channels = u16(p + 2);
  f.rate = int(std::min<std::uint32_t>(u32(p + 4), 1u << 30));
  f.blockAlign = u16(p + 12);
  f.bits = u16(p + 14);
  if (f.tag == kExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (size < 40) return fail(error, "extensible fmt chunk too short");
    f.tag = u16(p + 24);
  }
  if (f.tag != kPcm && f.tag != kFloat) return fail(error, "not PCM or float samples");
  if (f.channels < 1) return fail(error, "no channels");
  if (f.rate < 1000 || f.rate > 768000) return fail(error, "unsupported sample rate");
  const bool okBits = f.tag == kPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                    : (f.bits == 32 || f.bits == 64);
  if (!okBits) return fail(error, "unsupported sample size");
  if (f.blockAlign != f.channels * (f.bits / 8)) return fail(error, "block size does not match the format");
  return true;
}

std::int16_t toInt16(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFloat) {
    double v;
    if (f.bits == 32) {
      float x;
      std::memcpy(&x, p, 4);  // the file is little-endian, like every target we build for
      v = x;
    } else {
      std::memcpy(&v, p, 8);
    }
    if (!(v == v)) v = 0;  // NaN
    v = std::clamp(v, -1.0, 1.0);
    return std::int16_t(std::lround(v * 32767.0));
  }
  switch (f.bits) {
    case 8: return std::int16_t((int(p[0]) - 128) * 256);
    case 16: return std::int16_t(u16(p));
    case 24: return std::int16_t(u16(p + 1));  // the top two bytes
    default: return std::int16_t(u16(p + 2));
  }
}

}  // namespace

ClipRef parseWav(std::span<const std::uint8_t> bytes, std::string* error, std::string name) {
  const std::uint8_t* b = bytes.data();
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    fail(error, "not a RIFF/WAVE file");
    return nullptr;
  }
  Format fmt;
  bool haveFmt = false;
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const std::uint8_t* id = b + pos;
    const size_t size = u32(b + pos + 4);
    const size_t avail = n - pos - 8;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size > avail) {
        fail(error, "fmt chunk cut short");
        return nullptr;
      }
      if (!readFormat(b + pos + 8, size, fmt, error)) return nullptr;
      haveFmt = true;
    } else if (std::memcmp(id, "data", 4) == 0 && !data) {
      data = b + pos + 8;
      dataSize = std::min(size, avail);  // a cut-off file keeps the frames it has
    }
    if (size > avail) break;
    pos += 8 + size + (size & 1);
  }
  if (!haveFmt) {
    fail(error, "no fmt chunk");
    return nullptr;
  }
  if (!data) {
    fail(error, "no data chunk");
    return nullptr;
  }
  const size_t frames = dataSize / size_t(fmt.blockAlign);
  const int outCh = fmt.channels >= 2 ? 2 : 1;
  const size_t bps = size_t(fmt.bits / 8);
  std::vector<std::int16_t> samples(frames * size_t(outCh));
  for (size_t i = 0; i < frames; ++i) {
    const std::uint8_t* frame = data + i * size_t(fmt.blockAlign);
    for (int c = 0; c < outCh; ++c) samples[i * size_t(outCh) + size_t(c)] = toInt16(frame + size_t(c) * bps, fmt);
  }
  if (error) error->clear();
  return std::make_shared<AudioClip>(std::move(samples), outCh, fmt.rate, std::move(name));
}

ClipRef loadWavFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail(error, "cannot open the file");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return parseWav(bytes, error, std::move(name));
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
  const std::uint32_t dataBytes = std::uint32_t(clip.samples().size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  };
  // Byte by byte: GCC 12 at -O2 misreads a range insert after reserve() as an overflow.
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
  };
  const auto ch = std::uint16_t(clip.channels());
  const auto rate = std::uint32_t(clip.sampleRate());
  tag("RIFF");
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(kPcm);
  put16(ch);
  put32(rate);
  put32(rate * ch * 2);
  put16(std::uint16_t(ch * 2));
  put16(16);
  tag("data");
  put32(dataBytes);
  for (std::int16_t s : clip.samples()) put16(std::uint16_t(s));
  return out;
}

}  // namespace eng
