#pragma once
// Where the mixer's output goes: the sound card through SDL, or nowhere (headless runs and tests).
#include <cstdint>
#include <vector>

#include "engine/audio/mixer.h"

namespace eng {

class AudioDevice {
 public:
  explicit AudioDevice(Mixer& m) : mixer_(m) {}
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  Mixer& mixer() { return mixer_; }
  virtual bool isHardware() const = 0;

  // Keeps the audio thread out of the mixer while the game thread changes it.
  virtual void lock() {}
  virtual void unlock() {}
  class Guard {
   public:
    explicit Guard(AudioDevice& d) : d_(d) { d_.lock(); }
    ~Guard() { d_.unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
   private:
    AudioDevice& d_;
  };

  // Once per frame from the engine's audio phase, with the unscaled frame delta. The hardware device keeps
  // its own time (the sound card pulls samples); the null device advances by exactly this much.
  virtual void update(double /*seconds*/) {}
  // The application's pause: the sound card gets silence and the null device stops advancing, so every voice
  // keeps its place and goes on from there at the resume.
  void setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    onPaused(paused);
  }
  bool paused() const { return paused_; }

 protected:
  virtual void onPaused(bool /*paused*/) {}
  Mixer& mixer_;
  bool paused_ = false;
};

// No hardware: time passes only through advance(), so tests see exact positions. Mixes by default, so the
// output level of the last block can be checked; capture keeps every mixed frame.
class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(Mixer& m) : AudioDevice(m) {}
  bool isHardware() const override { return false; }
  void update(double seconds) override { advance(seconds); }

  // Advances by a duration; fractions of a frame carry over, so 60 steps of 1/60 s are exactly one second.
  void advance(double seconds);
  void advanceFrames(std::int64_t frames);
  std::int64_t framesAdvanced() const { return frames_; }

  // false: only move the voices on (what a long headless run wants).
  void setRendering(bool on) { rendering_ = on; }
  // Largest absolute sample of the last advance (0 with rendering off).
  float lastPeak() const { return peak_; }
  // Keeps all mixed frames (interleaved stereo) until cleared.
  void setCapture(bool on) { capture_ = on; }
  const std::vector<float>& captured() const { return captured_; }
  void clearCapture() { captured_.clear(); }

 private:
  bool rendering_ = true;
  bool capture_ = false;
  double carry_ = 0;
  std::int64_t frames_ = 0;
  float peak_ = 0;
  std::vector<float> block_;
  std::vector<float> captured_;
};

// The default output through SDL's audio callback (44100 Hz float stereo asked for; SDL converts if the card
// wants something else). The callback runs with SDL's device lock held, which lock() takes too.
class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(Mixer& m, int bufferFrames = 1024);
  ~SdlAudioDevice() override;
  // false when no device could be opened (then one log line says why).
  bool ok() const { return id_ != 0; }
  bool isHardware() const override { return true; }
  void lock() override;
  void unlock() override;
  int bufferFrames() const { return buffer_; }

 private:
  void onPaused(bool paused) override;
  static void callback(void* self, std::uint8_t* stream, int len);
  std::uint32_t id_ = 0;
  int buffer_ = 0;
  bool subsystem_ = false;
};

}  // namespace eng
