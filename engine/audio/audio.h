#pragma once
// The audio module: owns the mixer and its output device, loads clips by resource path, and advances the
// sound once per frame (frame phase 9, after rendering).
//
//   auto* audio = engine.addModule(std::make_unique<eng::Audio>(engine, eng::Audio::Output::Hardware));
//   eng::ClipRef c = audio->loadClip("sound/se003_touch01");   // <resources>/sound/se003_touch01.wav
//
// AudioSource components find the module as an engine service.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/mixer.h"
#include "engine/core/engine.h"

namespace eng {

// Mixer and device together, shared so that a component outliving the module (or the other way round)
// finds it gone instead of dangling.
struct AudioCore {
  explicit AudioCore(int sampleRate) : mixer(sampleRate) {}
  Mixer mixer;
  std::unique_ptr<Streamer> streamer;   // made with the first streamed clip; stops before the mixer goes
  std::unique_ptr<AudioDevice> device;  // declared last: closed before the streamer and the mixer go
};

class Audio final : public Module {
 public:
  enum class Output {
    Null,      // no hardware; time advances with the frames and the voices are mixed (tests read the output)
    Silent,    // no hardware and nothing mixed or decoded: clips have their lengths only, voices move on
    Hardware,  // SDL; falls back to null (with a log line) when no device opens
  };
  static constexpr int kSampleRate = 44100;
  // With the hardware output, clips at least this long are streamed from their files (the music); shorter ones
  // are decoded into memory.
  static constexpr double kStreamSeconds = 5;
  // Frames of a streamed clip kept decoded, so a start at its beginning sounds before its stream arrives.
  static constexpr std::int64_t kHeadFrames = 8192;

  explicit Audio(Engine& e, Output out = Output::Null, int sampleRate = kSampleRate);
  ~Audio() override;

  Mixer& mixer() { return core_->mixer; }
  AudioDevice& device() { return *core_->device; }
  // The null device when there is no hardware output, else nullptr.
  NullAudioDevice* nullDevice();
  const std::shared_ptr<AudioCore>& core() const { return core_; }

  // "sound/se003_touch01" -> <resources>/sound/se003_touch01.wav, converted to the mixer's rate and cached.
  // Missing or unreadable: nullptr and one log line per path. With the hardware output the samples are decoded
  // on a loader thread (shortest files first) and the clip plays silently until they are in, and long clips are
  // streamed (see setStreaming); silent output reads only the file's headers.
  ClipRef loadClip(std::string_view path);
  // Blocks until every clip asked for so far has its samples (or failed to get them).
  void finishLoading();
  // Clips loaded from now on that last at least `seconds` are streamed (a negative value: none). The hardware
  // output streams from kStreamSeconds on, fed by a thread; the null output streams nothing unless asked, and then
  // reads ahead as it mixes. The silent output and a browser page without threads never stream.
  void setStreaming(double seconds);
  // The same with a streamer of the given kind reading through `reader` (tests: a thread on a slow disk); only
  // before the first streamed clip.
  void setStreaming(double seconds, Streamer::Mode mode, StreamReader* reader);
  // Sample memory held for sound now: every loaded clip's samples (or head) and the streams' rings.
  std::size_t residentBytes() const;

  void audioPhase(Engine& e) override;
  // Application pause (the engine passes it on): the hardware output goes quiet and the null device stops
  // advancing; the voices, their volumes included, go on where they were at the resume.
  void appPause(Engine&, bool paused) override { setPaused(paused); }
  void setPaused(bool paused);
  bool paused() const { return core_->device->paused(); }

 private:
  struct Job {
    std::string file;
    WavLayout layout;
    std::shared_ptr<const AudioClip> clip;  // a streamed clip gets its head only
    std::uint64_t bytes = 0;                // to read
  };
  void loaderMain();
  void queue(Job job);
  bool streams(const WavLayout& layout) const;

  Engine& engine_;
  Output output_;
  double streamFrom_ = -1;
  std::shared_ptr<AudioCore> core_;
  std::map<std::string, ClipRef, std::less<>> clips_;
  // The loader thread and its queue (hardware output only).
  std::mutex jobsMutex_;
  std::condition_variable jobsChanged_;
  std::vector<Job> jobs_;
  int busy_ = 0;
  bool stopping_ = false;
  std::thread loader_;
};

}  // namespace eng
