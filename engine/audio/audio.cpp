#include "engine/audio/audio.h"

#include "engine/core/log.h"

namespace eng {

namespace {
// A browser page without threads reads its clips at once; its files are packed at the mixer's rate, so that is a
// plain copy.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kNoLoaderThread = true;
#else
constexpr bool kNoLoaderThread = false;
#endif
}  // namespace

Audio::Audio(Engine& e, Output out, int sampleRate)
    : engine_(e), output_(out), core_(std::make_shared<AudioCore>(sampleRate)) {
  if (out == Output::Hardware) {
    auto sdl = std::make_unique<SdlAudioDevice>(core_->mixer);
    if (sdl->ok()) {
      core_->device = std::move(sdl);
    } else {
      log::warn("audio: playing silently");
      output_ = Output::Silent;  // nobody can hear it: no mixing, no decoding
    }
  }
  if (!core_->device) {
    auto null = std::make_unique<NullAudioDevice>(core_->mixer);
    if (out == Output::Silent) null->setRendering(false);
    core_->device = std::move(null);
  }
}

// Sources hold the core weakly: once the module is gone they play nothing. The device closes first.
Audio::~Audio() {
  {
    std::lock_guard lock(jobsMutex_);
    stopping_ = true;
    jobs_.clear();
  }
  jobsChanged_.notify_all();
  if (loader_.joinable()) loader_.join();
}

void Audio::loaderMain() {
  std::unique_lock lock(jobsMutex_);
  for (;;) {
    jobsChanged_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    // The shortest file first: effects are wanted at once, music a little later.
    auto it = std::min_element(jobs_.begin(), jobs_.end(),
                               [](const Job& a, const Job& b) { return a.layout.dataSize < b.layout.dataSize; });
    Job job = std::move(*it);
    jobs_.erase(it);
    ++busy_;
    lock.unlock();
    std::vector<std::int16_t> samples;
    if (readWavSamples(job.file, job.layout, samples)) {
      if (job.layout.sampleRate != job.clip->sampleRate()) {
        AudioClip raw(std::move(samples), job.layout.clipChannels(), job.layout.sampleRate);
        samples = raw.resampled(job.clip->sampleRate())->samples();
      }
      job.clip->fill(std::move(samples));
    }
    // A read error leaves the clip silent; its length is still right.
    lock.lock();
    --busy_;
    jobsChanged_.notify_all();
  }
}

void Audio::finishLoading() {
  std::unique_lock lock(jobsMutex_);
  jobsChanged_.wait(lock, [&] { return stopping_ || (jobs_.empty() && busy_ == 0); });
}

NullAudioDevice* Audio::nullDevice() { return dynamic_cast<NullAudioDevice*>(core_->device.get()); }

ClipRef Audio::loadClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  ClipRef clip;
  const std::string file = engine_.resources().findFile(path, ".wav");  // logs when missing
  if (!file.empty()) {
    std::string error;
    if (output_ == Output::Null || (kNoLoaderThread && output_ == Output::Hardware)) {
      // Mixed and inspected at once: decode now.
      clip = loadWavFile(file, &error);
      if (clip && clip->sampleRate() != mixer().sampleRate()) clip = clip->resampled(mixer().sampleRate());
    } else if (WavLayout layout; readWavLayout(file, layout, &error)) {
      clip = pendingWavClip(file, layout, mixer().sampleRate());
      if (output_ == Output::Hardware) {
        {
          std::lock_guard lock(jobsMutex_);
          jobs_.push_back({file, layout, clip});
          if (!loader_.joinable()) loader_ = std::thread([this] { loaderMain(); });
        }
        jobsChanged_.notify_one();
      }
    }
    if (!clip) log::warn("audio: cannot read " + file + ": " + error);
  }
  clips_.emplace(std::string(path), clip);
  return clip;
}

void Audio::audioPhase(Engine& e) { core_->device->update(e.time().unscaledDeltaTime); }

void Audio::setPaused(bool paused) { core_->device->setPaused(paused); }

}  // namespace eng
