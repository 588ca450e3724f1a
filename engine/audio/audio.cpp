#include "engine/audio/audio.h"

#include <string>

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
  // Music is the bulk of the sound's memory: the card's output plays it from the files.
  if (output_ == Output::Hardware && !kNoLoaderThread) setStreaming(kStreamSeconds);
}

void Audio::setStreaming(double seconds) {
  setStreaming(seconds, output_ == Output::Hardware ? Streamer::Mode::Thread : Streamer::Mode::InFeed, nullptr);
}

void Audio::setStreaming(double seconds, Streamer::Mode mode, StreamReader* reader) {
  if (output_ == Output::Silent || (kNoLoaderThread && output_ == Output::Hardware)) return;
  streamFrom_ = seconds;
  if (seconds >= 0 && !core_->streamer) {
    AudioDevice::Guard g(*core_->device);
    core_->streamer = std::make_unique<Streamer>(mode, reader);
    core_->mixer.setStreamer(core_->streamer.get());
  }
}

bool Audio::streams(const WavLayout& l) const {
  // Another rate would need converting as it plays; our files are made at the mixer's rate.
  return streamFrom_ >= 0 && l.framesAddressable() && l.sampleRate == core_->mixer.sampleRate() &&
         double(l.frames()) >= streamFrom_ * l.sampleRate;
}

std::size_t Audio::residentBytes() const {
  std::size_t bytes = core_->streamer ? core_->streamer->ringBytes() : 0;
  for (const auto& [path, clip] : clips_)
    if (clip) bytes += clip->residentBytes();
  return bytes;
}

// Sources hold the core weakly: once the module is gone they play nothing. The device closes first.
Audio::~Audio() {
  if (core_->streamer) {
    AudioDevice::Guard g(*core_->device);
    if (const std::int64_t gap = core_->mixer.streamGapFrames(); gap > 0)
      log::info("audio: " + std::to_string(gap) + " frames of streamed sound came too late and played as silence");
  }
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
    auto it = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return a.bytes < b.bytes; });
    Job job = std::move(*it);
    jobs_.erase(it);
    ++busy_;
    lock.unlock();
    std::vector<std::int16_t> samples;
    if (job.clip->streamed()) {
      if (readWavSamples(job.file, job.layout, samples, kHeadFrames)) job.clip->fillHead(std::move(samples));
    } else if (readWavSamples(job.file, job.layout, samples)) {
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

void Audio::queue(Job job) {
  {
    std::lock_guard lock(jobsMutex_);
    jobs_.push_back(std::move(job));
    if (!loader_.joinable()) loader_ = std::thread([this] { loaderMain(); });
  }
  jobsChanged_.notify_one();
}

ClipRef Audio::loadClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  ClipRef clip;
  const std::string file = engine_.resources().findFile(path, ".wav");  // logs when missing
  if (!file.empty()) {
    std::string error;
    // Mixed and inspected at once: decoded now.
    const bool now = output_ == Output::Null || (kNoLoaderThread && output_ == Output::Hardware);
    if (WavLayout layout; readWavLayout(file, layout, &error)) {
      if (streams(layout)) {
        clip = streamedWavClip(file, layout);
        const auto head = std::min<std::uint64_t>(layout.dataSize, std::uint64_t(kHeadFrames) * layout.blockAlign);
        if (std::vector<std::int16_t> samples; now && readWavSamples(file, layout, samples, kHeadFrames))
          clip->fillHead(std::move(samples));
        else if (!now)
          queue({file, layout, clip, head});
      } else if (now) {
        clip = loadWavFile(file, &error);
        if (clip && clip->sampleRate() != mixer().sampleRate()) clip = clip->resampled(mixer().sampleRate());
      } else {
        clip = pendingWavClip(file, layout, mixer().sampleRate());
        if (output_ == Output::Hardware) queue({file, layout, clip, layout.dataSize});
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
