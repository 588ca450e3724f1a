#pragma once
// Long clips played from their files instead of from memory.
//
// Every voice of a streamed clip gets a StreamFeed: a ring of decoded frames that the Streamer keeps ahead of
// the mixer. The mixer (on the audio thread, or the game thread under the device lock) only reads the ring and
// moves counters; files are opened and read, and rings freed, by the streamer. With a thread of its own the
// streamer tops the rings up every few milliseconds and at once when a voice starts or seeks; without one (a
// browser page, tests) the mixer pumps it before each block it mixes.
//
// The two sides share no lock. Each side's counter carries the number of the start it belongs to: a seek or a
// new start bumps it, so frames read for an earlier position are never heard. A ring that has run dry plays
// silence while its voice keeps its time, exactly as a clip still being decoded does.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

// How the streamer reads its files: readFileAt, unless a test puts a slow disk here.
class StreamReader {
 public:
  virtual ~StreamReader() = default;
  virtual std::size_t read(int fd, std::uint64_t offset, void* buf, std::size_t size) {
    return readFileAt(fd, offset, buf, size);
  }
};

class StreamFeed {
 public:
  // About 0.74 s at 44.1 kHz: the streamer may be late by a good part of that without a gap.
  static constexpr std::size_t kRingFrames = 32768;

  explicit StreamFeed(ClipRef clip);
  ~StreamFeed();
  StreamFeed(const StreamFeed&) = delete;
  StreamFeed& operator=(const StreamFeed&) = delete;

  const ClipRef& clip() const { return clip_; }

  // ---- mixer side ----
  // The voice plays clip frame `frame` next (a start or a seek); what the ring held is dropped.
  void restart(std::int64_t frame, bool loop);
  void setLoop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }
  // The voice is gone; the streamer frees the ring on its next pass.
  void close() { closed_.store(true, std::memory_order_release); }
  // Frames ready from the voice's next frame on.
  std::size_t available() const;
  // The ready frames from `offset` on that lie in one piece of the ring; *frames says how many.
  const std::int16_t* peek(std::size_t offset, std::size_t* frames) const;
  // The voice moved on by `frames`, heard or not.
  void consume(std::size_t frames);

  // ---- streamer side ----
  // Tops the ring up from the file. false once the feed is closed: its ring and file are released then.
  bool fill(std::vector<std::uint8_t>& scratch, StreamReader& reader);
  std::size_t ringBytes() const { return ringSamples_ * sizeof(std::int16_t); }

 private:
  static constexpr int kCountBits = 40;
  static std::uint64_t pack(std::uint32_t start, std::uint64_t count) {
    return std::uint64_t(start) << kCountBits | (count & ((std::uint64_t(1) << kCountBits) - 1));
  }
  static std::uint32_t startOf(std::uint64_t v) { return std::uint32_t(v >> kCountBits); }
  static std::uint64_t countOf(std::uint64_t v) { return v & ((std::uint64_t(1) << kCountBits) - 1); }
  static constexpr std::uint32_t kStartMask = (std::uint32_t(1) << (64 - kCountBits)) - 1;
  // Reads `frames` frames from clip frame `frame` into the ring at `slot`; missing bytes become silence.
  void readFrames(std::int64_t frame, std::size_t frames, std::size_t slot, std::vector<std::uint8_t>& scratch,
                  StreamReader& reader);

  ClipRef clip_;
  int channels_;
  // Left uninitialised: the streamer's first writes touch its pages, not the game thread that opens the feed.
  std::unique_ptr<std::int16_t[]> ring_;
  std::size_t ringSamples_;
  // Mixer side: the start it plays and the frames it has moved on since.
  std::uint32_t start_ = 0;
  std::uint64_t consumed_ = 0;
  std::atomic<std::uint64_t> consumedShared_{0};  // (start, consumed) for the streamer
  std::atomic<std::int64_t> origin_{0};            // clip frame of the start's first frame
  std::atomic<bool> loop_{false};
  std::atomic<bool> closed_{false};
  // Streamer side: the start it fills for and the frames written since.
  std::atomic<std::uint64_t> writtenShared_{0};  // (start, written) for the mixer
  std::uint32_t fillStart_ = 0;
  std::uint64_t written_ = 0;
  std::int64_t fillPos_ = 0;  // clip frame of the next frame written
  int fd_ = -1;
  bool opened_ = false;
};

class Streamer {
 public:
  enum class Mode {
    Thread,  // a thread of its own fills the rings
    InFeed,  // the mixer pumps before each block
  };
  // `reader` (kept by the caller, outliving the streamer) reads the files; nullptr: the plain one.
  explicit Streamer(Mode mode, StreamReader* reader = nullptr);
  ~Streamer();
  Streamer(const Streamer&) = delete;
  Streamer& operator=(const Streamer&) = delete;

  bool threaded() const { return mode_ == Mode::Thread; }
  // A feed for a new voice of a streamed clip (game thread).
  std::shared_ptr<StreamFeed> open(ClipRef clip);
  // Something changed (a start, a seek, a stop): look now rather than at the next tick.
  void wake();
  // One pass: every feed topped up, closed ones freed. The streamer's own thread, or the mixer without one.
  void pump();
  // Returns once a whole pass has run after the call (tests and benchmarks).
  void sync();

  // Ring memory held by feeds not yet freed, and how many they are.
  std::size_t ringBytes() const { return ringBytes_.load(std::memory_order_relaxed); }
  std::size_t feedCount() const { return feedCount_.load(std::memory_order_relaxed); }

 private:
  void threadMain();

  Mode mode_;
  StreamReader plainReader_;
  StreamReader& reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<StreamFeed>> added_;  // opened since the last pass (under mutex_)
  bool woken_ = false;
  bool stopping_ = false;
  std::uint64_t passes_ = 0;
  std::vector<std::shared_ptr<StreamFeed>> feeds_;  // the pumping side's own list
  std::vector<std::uint8_t> scratch_;
  std::atomic<std::size_t> ringBytes_{0};
  std::atomic<std::size_t> feedCount_{0};
  std::thread thread_;
};

}  // namespace eng
