#pragma once
// Decoded sound: interleaved 16-bit PCM with one or two channels.
//
// Clips are immutable once built and shared (ClipRef) by every voice that plays them, so a clip can be
// released by the game while the mixer still plays it. 16-bit keeps the music loops at a quarter of the size
// of stereo float; the mixer converts on the fly.
//
// A clip may know its length before its samples: the loader decodes files on another thread (and a silent run
// never decodes at all). Until the samples are ready the mixer plays such a clip as silence while its voices move
// on as usual.
//
// A streamed clip never holds all its samples: each voice reads it from its file while it plays (see
// audio_stream.h). It keeps only its first frames, so a start at the beginning sounds before the stream catches up.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct WavSource;

class AudioClip {
 public:
  // `samples` holds frames * channels values, channel-interleaved. channels is 1 or 2.
  AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string name = {});
  // Length and format only; samples() stays empty until fill().
  AudioClip(std::int64_t frames, int channels, int sampleRate, std::string name = {});
  // Played from `source`'s file; its rate is the file's. head() stays empty until fillHead().
  AudioClip(std::shared_ptr<const WavSource> source, std::string name = {});

  int channels() const { return channels_; }
  int sampleRate() const { return rate_; }
  std::int64_t frames() const { return frames_; }
  // Seconds.
  float length() const { return rate_ > 0 ? float(double(frames_) / rate_) : 0.f; }
  // Whether the samples are there (from any thread).
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Empty while not ready.
  const std::vector<std::int16_t>& samples() const { return ready() ? samples_ : kNone; }
  // Sample of one channel at one frame; a mono clip answers the same for both channels; 0 while not ready.
  std::int16_t at(std::int64_t frame, int channel) const {
    return ready() ? samples_[size_t(frame * channels_ + (channels_ == 2 ? channel : 0))] : std::int16_t(0);
  }
  // Hands the samples of a clip built without them (once, from the loader); a wrong count is cut or padded
  // with silence so the length stays what was announced.
  void fill(std::vector<std::int16_t> samples) const;
  const std::string& name() const { return name_; }

  // Streamed clips: where the samples are, and the first frames kept in memory (empty until the loader has them).
  bool streamed() const { return source_ != nullptr; }
  const WavSource* source() const { return source_.get(); }
  std::span<const std::int16_t> head() const {
    return headReady_.load(std::memory_order_acquire) ? std::span<const std::int16_t>(head_) : std::span<const std::int16_t>();
  }
  void fillHead(std::vector<std::int16_t> samples) const;
  // Sample memory this clip holds now (its samples, or a streamed clip's head).
  std::size_t residentBytes() const;

  // The same sound at another sample rate (linear interpolation; good enough for effects, and the generated
  // files already use the mixer's rate).
  std::shared_ptr<const AudioClip> resampled(int sampleRate) const;
  // Frames after resampling `frames` from one rate to another, as resampled() makes them.
  static std::int64_t resampledFrames(std::int64_t frames, int fromRate, int toRate);

 private:
  static const std::vector<std::int16_t> kNone;
  mutable std::vector<std::int16_t> samples_;
  mutable std::atomic<bool> ready_{true};
  int channels_;
  int rate_;
  std::int64_t frames_;
  std::string name_;
  std::shared_ptr<const WavSource> source_;
  mutable std::vector<std::int16_t> head_;
  mutable std::atomic<bool> headReady_{false};
};

using ClipRef = std::shared_ptr<const AudioClip>;

// RIFF/WAVE reader: PCM 8/16/24/32 bit and IEEE float 32/64 bit, plain or WAVE_FORMAT_EXTENSIBLE, and IMA ADPCM
// (mono or stereo, its length from the fact chunk), any chunk order, odd chunks padded. More than two channels
// keep the first two. On failure: nullptr, and *error says why.
ClipRef parseWav(std::span<const std::uint8_t> bytes, std::string* error = nullptr, std::string name = {});
// Reads the whole file at once.
ClipRef loadWavFile(const std::string& path, std::string* error = nullptr);

// Where a WAV file's samples are and what they are, read from its chunk headers only.
struct WavLayout {
  std::uint16_t tag = 0;  // 1 integer PCM, 3 float, 0x11 IMA ADPCM
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;  // bytes of a frame; of a block of samplesPerBlock frames for ADPCM
  int bits = 0;
  int samplesPerBlock = 0;  // ADPCM only
  std::int64_t factFrames = -1;  // ADPCM: the length the fact chunk gives, if any
  std::uint64_t dataOffset = 0;
  std::uint64_t dataSize = 0;  // whole frames' (blocks') worth, cut to what the file holds
  std::int64_t frames() const {
    if (blockAlign <= 0) return 0;
    const auto units = std::int64_t(dataSize / std::uint64_t(blockAlign));
    if (samplesPerBlock == 0) return units;
    const std::int64_t all = units * samplesPerBlock;
    return factFrames >= 0 && factFrames < all ? factFrames : all;
  }
  // Whether a frame can be read on its own at dataOffset + frame * blockAlign (not so in ADPCM's blocks), as
  // streaming does.
  bool framesAddressable() const { return samplesPerBlock == 0; }
  int clipChannels() const { return channels >= 2 ? 2 : 1; }
};
bool readWavLayout(const std::string& path, WavLayout& out, std::string* error = nullptr);
// The clip's samples from the data chunk's bytes (dataSize of them), at the file's rate.
std::vector<std::int16_t> convertWavData(const WavLayout& layout, const std::uint8_t* data);
// `frames` frames of the data chunk's bytes into clip samples (clipChannels() per frame).
void convertWavFrames(const WavLayout& layout, const std::uint8_t* data, std::size_t frames, std::int16_t* out);
// A file a streamed clip reads from.
struct WavSource {
  std::string file;
  WavLayout layout;
};
// A clip of the file's length at `sampleRate`, named like loadWavFile names it, without samples.
std::shared_ptr<const AudioClip> pendingWavClip(const std::string& path, const WavLayout& layout, int sampleRate);
// A clip played from the file, named like loadWavFile names it, without its head.
std::shared_ptr<const AudioClip> streamedWavClip(const std::string& path, const WavLayout& layout);
// Reads and converts the data chunk of a file already scanned; false on a read error. With `maxFrames` only the
// first frames.
bool readWavSamples(const std::string& path, const WavLayout& layout, std::vector<std::int16_t>& out,
                    std::int64_t maxFrames = -1);

// Reads up to `size` bytes of an open file at `offset`, through short reads; returns how many arrived (the loader and
// the streamer both read this way).
std::size_t readFileAt(int fd, std::uint64_t offset, void* buf, std::size_t size);

// 16-bit PCM WAV bytes of a clip (tests and tools).
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);
// IMA ADPCM WAV bytes of a clip, in blocks of `blockAlign` bytes (the browser's page packs its sound so).
std::vector<std::uint8_t> encodeImaAdpcmWav(const AudioClip& clip, int blockAlign = 1024);

}  // namespace eng
