#pragma once
// Decoded sound: interleaved 16-bit PCM with one or two channels.
//
// Clips are immutable once built and shared (ClipRef) by every voice that plays them, so a clip can be
// released by the game while the mixer still plays it. 16-bit keeps the music loops at a quarter of the size
// of stereo float; the mixer converts on the fly.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  // `samples` holds frames * channels values, channel-interleaved. channels is 1 or 2.
  AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string name = {});

  int channels() const { return channels_; }
  int sampleRate() const { return rate_; }
  std::int64_t frames() const { return frames_; }
  // Seconds.
  float length() const { return rate_ > 0 ? float(double(frames_) / rate_) : 0.f; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // Sample of one channel at one frame; a mono clip answers the same for both channels.
  std::int16_t at(std::int64_t frame, int channel) const {
    return samples_[size_t(frame * channels_ + (channels_ == 2 ? channel : 0))];
  }
  const std::string& name() const { return name_; }

  // The same sound at another sample rate (linear interpolation; good enough for effects, and the generated
  // files already use the mixer's rate).
  std::shared_ptr<const AudioClip> resampled(int sampleRate) const;

 private:
  std::vector<std::int16_t> samples_;
  int channels_;
  int rate_;
  std::int64_t frames_;
  std::string name_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

// RIFF/WAVE reader: PCM 8/16/24/32 bit and IEEE float 32/64 bit, plain or WAVE_FORMAT_EXTENSIBLE, any chunk
// order, odd chunks padded. More than two channels keep the first two. On failure: nullptr, and *error says why.
ClipRef parseWav(std::span<const std::uint8_t> bytes, std::string* error = nullptr, std::string name = {});
ClipRef loadWavFile(const std::string& path, std::string* error = nullptr);

// 16-bit PCM WAV bytes of a clip (tests and tools).
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

}  // namespace eng
