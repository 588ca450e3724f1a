#pragma once
// Our software mixer: a set of voices, each one clip playing at a volume, summed into stereo.
//
// The mixer does no locking itself. With a hardware device the callback runs on SDL's audio thread while SDL
// holds the device lock, so every call from the game thread must be made under AudioDevice::Guard.
// No call made by the audio thread (mix, advance) allocates or reads a file: streamed voices only read the rings
// their streamer fills (a streamer without a thread of its own is pumped from mix, on the thread that mixes).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

class StreamFeed;
class Streamer;

// Handle to a voice. A slot is reused once its voice ends; the generation tells the old handle apart, so a
// stale handle simply reads as inactive.
struct VoiceId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: no voice
  explicit operator bool() const { return generation != 0; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceStart {
  float volume = 1;
  bool loop = false;
  std::int64_t position = 0;  // first clip frame to play
  std::int64_t delay = 0;     // output frames of silence before it starts
  // A voice this one takes over from: it stops now (its handle reads inactive), but while this voice's stream
  // has not arrived its sound goes on in this one's place, at this one's volume. Music written to one beat hands
  // over without a gap.
  VoiceId takeOver{};
};

class Mixer {
 public:
  static constexpr int kChannels = 2;

  explicit Mixer(int sampleRate = 44100);

  int sampleRate() const { return rate_; }

  // Feeds the voices of streamed clips; without one they play silently. A streamer with no thread of its own is
  // pumped before every block mixed.
  void setStreamer(Streamer* s) { streamer_ = s; }
  Streamer* streamer() const { return streamer_; }
  // Frames of streamed voices mixed as silence because their ring had run dry (since the mixer was made).
  std::int64_t streamGapFrames() const { return gapFrames_; }

  // Starts a voice. An empty or zero-length clip gives an empty handle and plays nothing. A clip at another
  // sample rate is converted first (the resource loader converts at load time, so this is the rare path).
  VoiceId play(ClipRef clip, const VoiceStart& start = {});
  void stop(VoiceId id);
  void stopAll();

  // A voice is active from play() until stop() or the end of a non-looping clip; the delay counts as active.
  bool isActive(VoiceId id) const;
  int activeCount() const { return active_; }

  float volume(VoiceId id) const;
  void setVolume(VoiceId id, float v);  // ramps over the next mixed block, so changes do not click
  void setLoop(VoiceId id, bool loop);
  // Clip frame the voice plays next; -1 for an inactive voice.
  std::int64_t position(VoiceId id) const;
  // Clamped into the clip; for a looping voice wrapped into it. A streamed voice that sounds keeps sounding from
  // where it was until its stream has the new place.
  void setPosition(VoiceId id, std::int64_t frame);
  std::int64_t delay(VoiceId id) const;

  float masterVolume() const { return master_; }
  void setMasterVolume(float v) { master_ = v < 0 ? 0 : v; }

  // Writes `frames` stereo frames (interleaved L, R) and moves every voice on by as much.
  // The float output is clamped to [-1, 1].
  void mix(float* out, std::size_t frames);
  void mix(std::int16_t* out, std::size_t frames);
  // The same bookkeeping as mix without producing sound.
  void advance(std::size_t frames);

 private:
  struct Voice {
    ClipRef clip;
    std::shared_ptr<StreamFeed> feed;  // streamed clips only
    std::uint32_t generation = 0;
    bool active = false;
    bool loop = false;
    float gain = 0;    // applied at the start of the next block
    float target = 0;  // requested volume
    std::int64_t pos = 0;
    std::int64_t delay = 0;
    // While a streamed voice's stream has not arrived, another slot may sound in its place (its sound from
    // before a seek, or the voice it took over from): the cover. No handle reaches a cover; its owner mixes it.
    std::int32_t cover = -1;
    bool covering = false;
  };
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  std::uint32_t freeSlot();
  static std::int64_t clampInto(const Voice& v, std::int64_t frame);
  // Moves a voice to a clip frame (clamped, or wrapped for a loop) and restarts its feed there.
  void place(Voice& v, std::int64_t frame);
  // Whether a streamed voice has its next `frames` frames to play (from the kept head or its ring).
  static bool ready(const Voice& v, std::size_t frames);
  // Slot `from` (an active voice) goes on sounding for slot `to`, or stops when `to` needs no cover.
  void handOver(std::uint32_t from, std::uint32_t to);
  void dropCover(Voice& v);
  void release(Voice& v);
  // Renders (out != nullptr) or skips `frames` frames of one voice.
  void run(Voice& v, float* out, std::size_t frames);
  // The same for `frames` frames of a streamed voice that lie in one pass through its clip.
  void runStreamed(Voice& v, float* out, std::size_t frames, float& g, float dg);
  void mixBlock(float* out, std::size_t frames);
  void pumpStreams();

  int rate_;
  float master_ = 1;
  int active_ = 0;
  std::vector<Voice> voices_;
  std::vector<std::uint32_t> free_;
  std::vector<float> scratch_;  // for the 16-bit output, sized once
  Streamer* streamer_ = nullptr;
  std::int64_t gapFrames_ = 0;
};

}  // namespace eng
