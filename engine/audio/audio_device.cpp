/*
 * Drives the mixer from one of two clocks. The null device turns elapsed seconds into whole
 * frames, then either mixes them block by block or just moves the voices on. The SDL device lets
 * its audio callback pull frames, so other threads must hold lock() while they change the mixer.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace eng {

// ---- null ----

void NullAudioDevice::advance(double seconds) {
  if (!(seconds > 0)) return;
  const double exact = seconds * mixer_.sampleRate() + carry_;
  const double whole = std::floor(exact + 1e-9);  // 1/60 s steps must not lose a frame to rounding
  // At 44100 Hz a 1 ms step is 44.1 frames: 44 are advanced and 0.1 is carried. The 1e-9 can lift
  // a value just below an integer, leaving a tiny negative remainder that is zeroed next.
  carry_ = exact - whole;
  if (carry_ < 0) carry_ = 0;
  advanceFrames(std::int64_t(whole));
}

void NullAudioDevice::advanceFrames(std::int64_t frames) {
  // Reset before the early return, so an empty or paused advance reports 0, not an old level.
  peak_ = 0;
  if (frames <= 0 || paused_) return;
  frames_ += frames;
  if (!rendering_) {
    mixer_.advance(std::size_t(frames));
    return;
  }
  constexpr std::int64_t kBlock = 2048;
  block_.resize(size_t(kBlock * Mixer::kChannels));
  while (frames > 0) {
    const std::int64_t n = std::min(frames, kBlock);
    mixer_.mix(block_.data(), std::size_t(n));
    const auto end = block_.begin() + n * Mixer::kChannels;
    for (auto it = block_.begin(); it != end; ++it) peak_ = std::max(peak_, std::fabs(*it));
    if (capture_) captured_.insert(captured_.end(), block_.begin(), end);
    frames -= n;
  }
}

// ---- SDL ----

SdlAudioDevice::SdlAudioDevice(Mixer& m, int bufferFrames) : AudioDevice(m) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn(std::string("audio: cannot start SDL audio: ") + SDL_GetError());
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = m.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = Uint16(std::clamp(bufferFrames, 64, 8192));
  want.callback = &SdlAudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the card takes, so the mixer always runs at its own rate.
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id_ == 0) {
    log::warn(std::string("audio: no output device: ") + SDL_GetError());
    // Balances the init at once; with the flag cleared, the destructor does not quit the subsystem
    // again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return;
  }
  buffer_ = have.samples;
  // SDL opens a device paused, so callbacks begin only here.
  SDL_PauseAudioDevice(id_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_) SDL_CloseAudioDevice(id_);  // waits for a running callback to return
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::lock() {
  if (id_) SDL_LockAudioDevice(id_);
}

void SdlAudioDevice::unlock() {
  if (id_) SDL_UnlockAudioDevice(id_);
}

void SdlAudioDevice::onPaused(bool paused) {
  if (id_) SDL_PauseAudioDevice(id_, paused ? 1 : 0);
}

void SdlAudioDevice::callback(void* self, std::uint8_t* stream, int len) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  // len counts bytes: 8192 bytes of stereo float are 1024 frames.
  const auto frames = std::size_t(len) / (sizeof(float) * Mixer::kChannels);
  d->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace eng
