#pragma once
// A component that plays clips through the engine's Audio module.
//
// One main voice (play / playDelayed, with loop and a playback position) plus any number of one-shots that
// overlap it and free themselves. Volume applies live to all of them. Without an Audio module, or with an
// empty clip, every call is a quiet no-op.
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/object.h"

namespace eng {

struct AudioCore;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  // A copy takes the settings, never the sound playing on the original.
  AudioSource(const AudioSource& o);
  // The same for a reused copy: the settings; whatever still sounds from this source stops.
  AudioSource& operator=(const AudioSource& o);
  ~AudioSource() override;
  bool mayFreeLater() const override { return false; }  // the destructor silences what still plays
  ENG_CLONEABLE(AudioSource)

  const ClipRef& clip() const { return clip_; }
  // A different clip stops the main voice (one-shots play on) and rewinds.
  void setClip(ClipRef c);

  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to [0, 1]
  bool loop() const { return loop_; }
  void setLoop(bool on);
  // Plays the clip whenever the component becomes enabled (on by default, as editors do).
  bool playOnCreate() const { return playOnCreate_; }
  void setPlayOnCreate(bool on) { playOnCreate_ = on; }

  // Playback position of the main voice in seconds. While stopped it is where play() will start
  // (0 after stop() or the clip's end). Setting it while playing seeks.
  float time() const;
  void setTime(float seconds);

  // Starts the main voice at the playback position; if it is already playing, restarts it from the beginning.
  void play();
  // The same, after `seconds` of silence; isPlaying() is true during the wait.
  void playDelayed(float seconds);
  // Takes over from `other`: plays this source's clip from other's playback position and stops other. Until this
  // clip's stream has that place, other's sound goes on in its place at this source's volume, so two pieces of
  // music written to one beat hand over without a gap.
  void playFrom(AudioSource& other);
  // Plays `c` once over whatever is playing, at volume() * volumeScale; nothing while the application is paused.
  void playOneShot(ClipRef c, float volumeScale = 1);
  // Stops the main voice and every one-shot, and rewinds.
  void stop();
  // The main voice (waiting or sounding) or any one-shot is playing.
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  std::shared_ptr<AudioCore> core() const;
  void start(float delaySeconds);
  void silence(AudioCore& c);      // stop every voice of this source; caller holds the device lock
  void prune(AudioCore& c) const;  // forget finished voices; caller holds the device lock

  ClipRef clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnCreate_ = true;
  mutable float pending_ = 0;  // playback position while the main voice is not playing
  mutable VoiceId voice_;
  mutable std::vector<std::pair<VoiceId, float>> shots_;  // voice, volume scale
  mutable std::weak_ptr<AudioCore> core_;
};

}  // namespace eng
