/*
 * Plays one main voice and a list of one-shots through the mixer shared by the audio core. The
 * source holds only voice ids, which prune() drops once the mixer reports them inactive, and a
 * weak reference to the core, so it may outlive the audio service. Mixer calls are made under the
 * device's Guard, which keeps the audio thread out. While no main voice exists, pending_ holds the
 * place in seconds where the next start begins.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"

namespace eng {

// Only the settings are copied; the voices and the place stay with the original, since two sources
// must not control the same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip_(o.clip_), volume_(o.volume_), loop_(o.loop_), playOnCreate_(o.playOnCreate_) {}

AudioSource& AudioSource::operator=(const AudioSource& o) {
  if (this == &o) return *this;
  // The old voices are stopped while core_ still reaches their mixer; after the reset below
  // nothing could stop them.
  if (auto c = core_.lock()) {
    AudioDevice::Guard g(*c->device);
    silence(*c);
  }
  Component::operator=(o);
  clip_ = o.clip_;
  volume_ = o.volume_;
  loop_ = o.loop_;
  playOnCreate_ = o.playOnCreate_;
  pending_ = 0;
  voice_ = {};
  shots_.clear();
  core_.reset();
  return *this;
}

AudioSource::~AudioSource() {
  // The engine tears objects down without hooks; a looping voice must not outlive its source.
  if (auto c = core_.lock()) {
    AudioDevice::Guard g(*c->device);
    silence(*c);
  }
}

// Looks the service up only when the cached core is missing or gone, and returns null when the
// engine has no Audio.
std::shared_ptr<AudioCore> AudioSource::core() const {
  if (auto c = core_.lock()) return c;
  Audio* a = gameObject().engine().service<Audio>();
  if (!a) return nullptr;
  core_ = a->core();
  return a->core();
}

// The caller must hold the Guard, as this queries the mixer. Const because time() and isPlaying()
// need it too.
void AudioSource::prune(AudioCore& c) const {
  if (voice_ && !c.mixer.isActive(voice_)) {
    voice_ = {};  // ran to its end: rewound
    pending_ = 0;
  }
  std::erase_if(shots_, [&](const auto& s) { return !c.mixer.isActive(s.first); });
}

void AudioSource::silence(AudioCore& c) {
  c.mixer.stop(voice_);
  voice_ = {};
  for (auto& s : shots_) c.mixer.stop(s.first);
  shots_.clear();
}

void AudioSource::setClip(ClipRef clip) {
  if (clip == clip_) return;
  // Only the main voice stops; one-shots play their own clips and go on.
  if (auto c = core_.lock()) {
    AudioDevice::Guard g(*c->device);
    c->mixer.stop(voice_);
  }
  voice_ = {};
  pending_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.f, 1.f);
  if (auto c = core_.lock()) {
    AudioDevice::Guard g(*c->device);
    c->mixer.setVolume(voice_, volume_);
    // Each shot keeps its own scale, so a source volume of 0.5 and a scale of 0.8 give 0.4.
    for (auto& s : shots_) c->mixer.setVolume(s.first, volume_ * s.second);
  }
}

void AudioSource::setLoop(bool on) {
  loop_ = on;
  if (auto c = core_.lock()) {
    AudioDevice::Guard g(*c->device);
    c->mixer.setLoop(voice_, on);
  }
}

float AudioSource::time() const {
  if (auto c = core_.lock()) {
    AudioDevice::Guard g(*c->device);
    prune(*c);
    if (voice_) return float(double(c->mixer.position(voice_)) / c->mixer.sampleRate());
  }
  return pending_;
}

void AudioSource::setTime(float seconds) {
  // Written as a negation so that NaN also becomes 0.
  if (!(seconds >= 0)) seconds = 0;
  if (auto c = core_.lock()) {
    AudioDevice::Guard g(*c->device);
    prune(*c);
    if (voice_) {
      c->mixer.setPosition(voice_, std::llround(double(seconds) * c->mixer.sampleRate()));
      return;
    }
  }
  pending_ = seconds;
}

void AudioSource::play() { start(0); }

void AudioSource::playDelayed(float seconds) { start(seconds > 0 ? seconds : 0); }

void AudioSource::start(float delaySeconds) {
  auto c = core();
  if (!c) return;
  AudioDevice::Guard g(*c->device);
  prune(*c);
  // A silent source starts at the pending place, while one already playing restarts from 0. At
  // 44100 Hz a pending 1.5 s becomes frame 66150.
  float at = pending_;
  if (voice_) {
    c->mixer.stop(voice_);
    voice_ = {};
    at = 0;
  }
  pending_ = 0;
  if (!clip_) return;
  const int rate = c->mixer.sampleRate();
  VoiceStart s;
  s.volume = volume_;
  s.loop = loop_;
  s.position = std::llround(double(at) * rate);
  s.delay = std::llround(double(delaySeconds) * rate);
  voice_ = c->mixer.play(clip_, s);
}

void AudioSource::playFrom(AudioSource& other) {
  if (&other == this) return;
  auto c = core();
  if (!c || other.core_.lock() != c) {
    // Not playing through the same mixer: nothing to hand over but the place.
    const float at = other.time();
    other.stop();
    stop();
    // Set after stop(), which zeroes it; start() then picks it up.
    pending_ = at;
    play();
    return;
  }
  AudioDevice::Guard g(*c->device);
  other.prune(*c);
  prune(*c);
  const std::int64_t at = other.voice_ ? c->mixer.position(other.voice_)
                                       : std::llround(double(other.pending_) * c->mixer.sampleRate());
  // The voice is detached from the other source before the handover, so a later stop() there
  // cannot end it. Its position is passed in frames, which avoids rounding through seconds.
  const VoiceId from = other.voice_;
  other.voice_ = {};
  other.pending_ = 0;
  for (auto& s : other.shots_) c->mixer.stop(s.first);
  other.shots_.clear();
  c->mixer.stop(voice_);
  voice_ = {};
  pending_ = 0;
  VoiceStart s;
  s.volume = volume_;
  s.loop = loop_;
  s.position = at;
  s.takeOver = from;
  voice_ = c->mixer.play(clip_, s);  // stops `from` itself when it is not wanted
}

void AudioSource::playOneShot(ClipRef clip, float volumeScale) {
  if (!clip) return;
  auto c = core();
  // Nobody hears an effect while the application is paused, and at the resume it would come late, after what
  // made it (a window that lost focus plays on).
  if (!c || c->device->paused()) return;
  AudioDevice::Guard g(*c->device);
  prune(*c);
  volumeScale = std::max(0.f, volumeScale);
  VoiceStart s;
  s.volume = volume_ * volumeScale;
  // An empty id means no voice was started, so nothing is recorded.
  if (VoiceId id = c->mixer.play(std::move(clip), s)) shots_.emplace_back(id, volumeScale);
}

void AudioSource::stop() {
  pending_ = 0;
  // Uses the cached core only: a source that never reached one has no voices to stop and needs no
  // engine lookup.
  if (auto c = core_.lock()) {
    AudioDevice::Guard g(*c->device);
    silence(*c);
  }
  // Repeated for the case where the core is gone and silence() did not run.
  voice_ = {};
  shots_.clear();
}

bool AudioSource::isPlaying() const {
  auto c = core_.lock();
  if (!c) return false;
  AudioDevice::Guard g(*c->device);
  prune(*c);
  return bool(voice_) || !shots_.empty();
}

// Since onDisable() zeroes the place, enabling again starts from the beginning unless setTime()
// was called in between.
void AudioSource::onEnable() {
  if (playOnCreate_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace eng
