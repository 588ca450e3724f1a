#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream.h"

namespace eng {

namespace {
constexpr float kFromInt16 = 1.0f / 32768.0f;
constexpr std::size_t kScratchFrames = 1024;

// Adds `n` frames of 16-bit samples into stereo float output, the gain moving by dg per frame.
void addFrames(float* o, const std::int16_t* s, std::size_t n, bool stereo, float& g, float dg) {
  if (stereo) {
    for (std::size_t k = 0; k < n; ++k, g += dg) {
      o[2 * k] += float(s[2 * k]) * g;
      o[2 * k + 1] += float(s[2 * k + 1]) * g;
    }
  } else {
    for (std::size_t k = 0; k < n; ++k, g += dg) {
      const float x = float(s[k]) * g;
      o[2 * k] += x;
      o[2 * k + 1] += x;
    }
  }
}
}  // namespace

Mixer::Mixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 44100), scratch_(kScratchFrames * kChannels) {}

Mixer::Voice* Mixer::find(VoiceId id) {
  if (!id || id.slot >= voices_.size()) return nullptr;
  Voice& v = voices_[id.slot];
  return v.active && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

VoiceId Mixer::play(ClipRef clip, const VoiceStart& start) {
  if (!clip || clip->frames() == 0) return {};
  if (clip->sampleRate() != rate_) clip = clip->resampled(rate_);
  // Slots are few (a few dozen at most), so a scan beats keeping a free list the audio thread would touch.
  std::uint32_t slot = 0;
  while (slot < voices_.size() && voices_[slot].active) ++slot;
  if (slot == voices_.size()) voices_.emplace_back();
  Voice& v = voices_[slot];
  v.clip = std::move(clip);  // a finished voice's old clip and feed are released here, on the game thread
  v.feed = v.clip->streamed() && streamer_ ? streamer_->open(v.clip) : nullptr;
  if (++v.generation == 0) v.generation = 1;
  v.active = true;
  v.loop = start.loop;
  v.gain = v.target = std::max(0.f, start.volume);
  v.delay = std::max<std::int64_t>(0, start.delay);
  v.pos = 0;
  ++active_;
  const VoiceId id{slot, v.generation};
  setPosition(id, start.position);
  return id;
}

void Mixer::release(Voice& v) {
  // The clip stays referenced until the slot is reused: freeing memory on the audio thread can stall it. A feed's
  // ring is freed by the streamer.
  v.active = false;
  --active_;
  if (v.feed) v.feed->close();
}

void Mixer::stop(VoiceId id) {
  Voice* v = find(id);
  if (!v) return;
  const bool streamed = bool(v->feed);
  release(*v);
  if (streamed) streamer_->wake();
}

void Mixer::stopAll() {
  bool streamed = false;
  for (auto& v : voices_)
    if (v.active) {
      streamed = streamed || v.feed;
      release(v);
    }
  if (streamed) streamer_->wake();
}

bool Mixer::isActive(VoiceId id) const { return find(id) != nullptr; }

float Mixer::volume(VoiceId id) const {
  const Voice* v = find(id);
  return v ? v->target : 0.f;
}

void Mixer::setVolume(VoiceId id, float vol) {
  if (Voice* v = find(id)) v->target = std::max(0.f, vol);
}

void Mixer::setLoop(VoiceId id, bool loop) {
  Voice* v = find(id);
  if (!v) return;
  v->loop = loop;
  if (v->feed) v->feed->setLoop(loop);
}

std::int64_t Mixer::position(VoiceId id) const {
  const Voice* v = find(id);
  return v ? v->pos : -1;
}

void Mixer::setPosition(VoiceId id, std::int64_t frame) {
  Voice* v = find(id);
  if (!v) return;
  const std::int64_t n = v->clip->frames();
  if (v->loop) {
    frame %= n;
    if (frame < 0) frame += n;
  } else {
    frame = std::clamp<std::int64_t>(frame, 0, n);
  }
  v->pos = frame;
  if (v->feed) {
    v->feed->restart(frame, v->loop);
    streamer_->wake();
  }
}

std::int64_t Mixer::delay(VoiceId id) const {
  const Voice* v = find(id);
  return v ? v->delay : 0;
}

void Mixer::run(Voice& v, float* out, std::size_t frames) {
  const AudioClip& clip = *v.clip;
  const bool streamed = bool(v.feed);
  if (!streamed && !clip.ready()) out = nullptr;  // still being decoded (or never, in a silent run): moves on unheard
  const std::int64_t n = clip.frames();
  const std::int16_t* src = clip.samples().data();
  const bool stereo = clip.channels() == 2;
  // Volume changes ramp across the block.
  float g = v.gain * kFromInt16;
  const float dg = frames ? (v.target - v.gain) * kFromInt16 / float(frames) : 0.f;
  v.gain = v.target;

  std::size_t i = 0;
  if (v.delay > 0) {
    const auto skip = std::size_t(std::min<std::int64_t>(v.delay, std::int64_t(frames)));
    v.delay -= std::int64_t(skip);
    i = skip;
    g += dg * float(skip);
  }
  while (i < frames) {
    if (v.pos >= n) {
      if (!v.loop) {
        release(v);
        return;
      }
      v.pos = 0;
    }
    const auto span = std::size_t(std::min<std::int64_t>(n - v.pos, std::int64_t(frames - i)));
    if (streamed)
      runStreamed(v, out ? out + i * kChannels : nullptr, span, g, dg);
    else if (out)
      addFrames(out + i * kChannels, src + v.pos * clip.channels(), span, stereo, g, dg);
    v.pos += std::int64_t(span);
    i += span;
  }
  // A clip that ends exactly at the block end frees its voice now rather than a block later.
  if (v.pos >= n && !v.loop) release(v);
}

void Mixer::runStreamed(Voice& v, float* out, std::size_t frames, float& g, float dg) {
  StreamFeed& feed = *v.feed;
  if (out) {
    const bool stereo = v.clip->channels() == 2;
    std::size_t done = 0;
    // The clip's first frames are kept in memory: they play from there, so a start at the top sounds at once.
    const std::span<const std::int16_t> head = v.clip->head();
    const std::int64_t headFrames = std::int64_t(head.size()) / v.clip->channels();
    if (v.pos < headFrames) {
      done = std::size_t(std::min<std::int64_t>(headFrames - v.pos, std::int64_t(frames)));
      addFrames(out, head.data() + v.pos * v.clip->channels(), done, stereo, g, dg);
    }
    const std::size_t ready = std::min(frames, feed.available());
    while (done < ready) {
      std::size_t n = 0;
      const std::int16_t* s = feed.peek(done, &n);
      n = std::min(n, ready - done);
      if (n == 0) break;
      addFrames(out + done * kChannels, s, n, stereo, g, dg);
      done += n;
    }
    if (done < frames) {
      gapFrames_ += std::int64_t(frames - done);
      g += dg * float(frames - done);
    }
  }
  feed.consume(frames);
}

void Mixer::mixBlock(float* out, std::size_t frames) {
  std::fill(out, out + frames * kChannels, 0.f);
  for (auto& v : voices_)
    if (v.active) run(v, out, frames);
  const float m = master_;
  for (std::size_t k = 0; k < frames * kChannels; ++k) out[k] = std::clamp(out[k] * m, -1.f, 1.f);
}

void Mixer::pumpStreams() {
  if (streamer_ && !streamer_->threaded()) streamer_->pump();
}

void Mixer::mix(float* out, std::size_t frames) {
  if (!streamer_ || streamer_->threaded()) {
    mixBlock(out, frames);
    return;
  }
  // Pumped in blocks no larger than a ring can hold.
  while (frames > 0) {
    const std::size_t n = std::min(frames, kScratchFrames);
    pumpStreams();
    mixBlock(out, n);
    out += n * kChannels;
    frames -= n;
  }
}

void Mixer::mix(std::int16_t* out, std::size_t frames) {
  while (frames > 0) {
    const std::size_t n = std::min(frames, kScratchFrames);
    pumpStreams();
    mixBlock(scratch_.data(), n);
    for (std::size_t k = 0; k < n * kChannels; ++k) out[k] = std::int16_t(std::lrint(scratch_[k] * 32767.f));
    out += n * kChannels;
    frames -= n;
  }
}

void Mixer::advance(std::size_t frames) {
  for (auto& v : voices_)
    if (v.active) run(v, nullptr, frames);
}

}  // namespace eng
