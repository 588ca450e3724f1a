#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream.h"

namespace eng {

namespace {
constexpr float kFromInt16 = 1.0f / 32768.0f;
constexpr std::size_t kScratchFrames = 1024;
// A cover stands in for a streamed voice until the voice has this much ready, from its head or its ring: the
// streamer reads in large pieces, so then the rest comes in time.
constexpr std::size_t kReadyFrames = 4096;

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

std::uint32_t Mixer::freeSlot() {
  // Slots are few (a few dozen at most), so a scan beats keeping a free list the audio thread would touch.
  std::uint32_t slot = 0;
  while (slot < voices_.size() && (voices_[slot].active || voices_[slot].covering)) ++slot;
  if (slot == voices_.size()) voices_.emplace_back();
  return slot;
}

VoiceId Mixer::play(ClipRef clip, const VoiceStart& start) {
  const bool takesOver = find(start.takeOver) != nullptr;
  if (!clip || clip->frames() == 0) {
    stop(start.takeOver);
    return {};
  }
  if (clip->sampleRate() != rate_) clip = clip->resampled(rate_);
  const std::uint32_t slot = freeSlot();
  Voice& v = voices_[slot];
  v.clip = std::move(clip);  // a finished voice's old clip and feed are released here, on the game thread
  v.feed = v.clip->streamed() && streamer_ ? streamer_->open(v.clip) : nullptr;
  if (++v.generation == 0) v.generation = 1;
  v.active = true;
  v.loop = start.loop;
  v.gain = v.target = std::max(0.f, start.volume);
  v.delay = std::max<std::int64_t>(0, start.delay);
  v.pos = 0;
  v.cover = -1;
  ++active_;
  place(v, start.position);
  if (takesOver) handOver(start.takeOver.slot, slot);
  return {slot, v.generation};
}

bool Mixer::ready(const Voice& v, std::size_t frames) {
  if (!v.feed) return true;
  const std::int64_t headLeft = std::int64_t(v.clip->head().size()) / v.clip->channels() - v.pos;
  const std::int64_t want = v.loop ? std::int64_t(frames) : std::min(std::int64_t(frames), v.clip->frames() - v.pos);
  return want <= 0 || std::max(headLeft, std::int64_t(v.feed->available())) >= want;
}

void Mixer::handOver(std::uint32_t from, std::uint32_t to) {
  Voice& f = voices_[from];
  Voice& v = voices_[to];
  if (!v.feed || v.delay > 0 || f.delay > 0 || ready(v, kReadyFrames)) {
    stop({from, f.generation});
    return;
  }
  f.active = false;
  --active_;
  if (f.cover >= 0 && !ready(f, 1)) {
    // It was standing in for itself: what sounds for it now sounds for the new voice.
    v.cover = f.cover;
    f.cover = -1;
    if (f.feed) f.feed->close();
    streamer_->wake();
    return;
  }
  dropCover(f);
  f.covering = true;
  v.cover = std::int32_t(from);
}

void Mixer::dropCover(Voice& v) {
  if (v.cover < 0) return;
  Voice& c = voices_[std::size_t(v.cover)];
  v.cover = -1;
  release(c);
}

void Mixer::release(Voice& v) {
  // The clip stays referenced until the slot is reused: freeing memory on the audio thread can stall it. A feed's
  // ring is freed by the streamer.
  if (v.covering) {
    v.covering = false;
  } else {
    v.active = false;
    --active_;
  }
  if (v.feed) v.feed->close();
  dropCover(v);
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

void Mixer::place(Voice& v, std::int64_t frame) {
  v.pos = clampInto(v, frame);
  if (v.feed) {
    v.feed->restart(v.pos, v.loop);
    streamer_->wake();
  }
}

std::int64_t Mixer::clampInto(const Voice& v, std::int64_t frame) {
  const std::int64_t n = v.clip->frames();
  if (!v.loop) return std::clamp<std::int64_t>(frame, 0, n);
  frame %= n;
  return frame < 0 ? frame + n : frame;
}

void Mixer::setPosition(VoiceId id, std::int64_t frame) {
  Voice* v = find(id);
  if (!v) return;
  const std::int64_t to = clampInto(*v, frame);
  const auto headFrames = std::int64_t(v->clip->head().size()) / v->clip->channels();
  if (v->feed && v->delay == 0 && to + std::int64_t(kReadyFrames) > headFrames) {
    // Its stream had arrived: what it plays now is the sound to keep.
    if (v->cover >= 0 && ready(*v, 1)) dropCover(*v);
    if (v->cover < 0 && ready(*v, 1)) {
      // The feed it plays from goes on, in a slot of its own, until a new feed has the new place.
      const std::uint32_t c = freeSlot();  // may move the voices
      Voice& self = voices_[id.slot];
      Voice& cover = voices_[c];
      cover.clip = self.clip;
      cover.feed = std::move(self.feed);
      cover.loop = self.loop;
      cover.gain = self.gain;
      cover.target = self.target;
      cover.pos = self.pos;
      cover.delay = 0;
      cover.cover = -1;
      cover.covering = true;
      self.feed = streamer_->open(self.clip);
      self.cover = std::int32_t(c);
      v = &self;
    }
  }
  place(*v, to);
}

std::int64_t Mixer::delay(VoiceId id) const {
  const Voice* v = find(id);
  return v ? v->delay : 0;
}

void Mixer::run(Voice& v, float* out, std::size_t frames) {
  if (v.cover >= 0) {
    if (v.delay == 0 && !ready(v, std::max(frames, kReadyFrames))) {
      // Its stream has not come yet: the cover sounds in its place, at its volume, while it moves on unheard.
      Voice& c = voices_[std::size_t(v.cover)];
      c.target = v.target;
      run(c, out, frames);
      if (!c.covering) v.cover = -1;  // the cover's clip ended
      out = nullptr;
    } else {
      dropCover(v);
    }
  }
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
