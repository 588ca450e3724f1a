#pragma once
// The audio module: owns the mixer and its output device, loads clips by resource path, and advances the
// sound once per frame (frame phase 9, after rendering).
//
//   auto* audio = engine.addModule(std::make_unique<eng::Audio>(engine, eng::Audio::Output::Hardware));
//   eng::ClipRef c = audio->loadClip("sound/se003_touch01");   // <resources>/sound/se003_touch01.wav
//
// AudioSource components find the module as an engine service.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/core/engine.h"

namespace eng {

// Mixer and device together, shared so that a component outliving the module (or the other way round)
// finds it gone instead of dangling.
struct AudioCore {
  explicit AudioCore(int sampleRate) : mixer(sampleRate) {}
  Mixer mixer;
  std::unique_ptr<AudioDevice> device;  // declared last: closed before the mixer goes
};

class Audio final : public Module {
 public:
  enum class Output {
    Null,      // no hardware; time advances with the frames
    Hardware,  // SDL; falls back to null (with a log line) when no device opens
  };
  static constexpr int kSampleRate = 44100;

  explicit Audio(Engine& e, Output out = Output::Null, int sampleRate = kSampleRate);
  ~Audio() override;

  Mixer& mixer() { return core_->mixer; }
  AudioDevice& device() { return *core_->device; }
  // The null device when there is no hardware output, else nullptr.
  NullAudioDevice* nullDevice();
  const std::shared_ptr<AudioCore>& core() const { return core_; }

  // "sound/se003_touch01" -> <resources>/sound/se003_touch01.wav, converted to the mixer's rate and cached.
  // Missing or unreadable: nullptr and one log line per path.
  ClipRef loadClip(std::string_view path);

  void audioPhase(Engine& e) override;
  // Application pause: the hardware output goes quiet, the null device stops advancing.
  void setPaused(bool paused);

 private:
  Engine& engine_;
  std::shared_ptr<AudioCore> core_;
  std::map<std::string, ClipRef, std::less<>> clips_;
};

}  // namespace eng
