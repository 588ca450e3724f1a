#include "engine/audio/audio.h"

#include "engine/core/log.h"

namespace eng {

Audio::Audio(Engine& e, Output out, int sampleRate)
    : engine_(e), core_(std::make_shared<AudioCore>(sampleRate)) {
  if (out == Output::Hardware) {
    auto sdl = std::make_unique<SdlAudioDevice>(core_->mixer);
    if (sdl->ok()) core_->device = std::move(sdl);
    else log::warn("audio: playing silently");
  }
  if (!core_->device) core_->device = std::make_unique<NullAudioDevice>(core_->mixer);
}

// Sources hold the core weakly: once the module is gone they play nothing. The device closes first.
Audio::~Audio() = default;

NullAudioDevice* Audio::nullDevice() { return dynamic_cast<NullAudioDevice*>(core_->device.get()); }

ClipRef Audio::loadClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  ClipRef clip;
  const std::string file = engine_.resources().findFile(path, ".wav");  // logs when missing
  if (!file.empty()) {
    std::string error;
    clip = loadWavFile(file, &error);
    if (!clip) log::warn("audio: cannot read " + file + ": " + error);
    else if (clip->sampleRate() != mixer().sampleRate()) clip = clip->resampled(mixer().sampleRate());
  }
  clips_.emplace(std::string(path), clip);
  return clip;
}

void Audio::audioPhase(Engine& e) { core_->device->update(e.time().unscaledDeltaTime); }

void Audio::setPaused(bool paused) { core_->device->setPaused(paused); }

}  // namespace eng
