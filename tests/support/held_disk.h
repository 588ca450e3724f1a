#pragma once
// A disk for the music streamer that answers only when the test lets it: while the reads are held, a read waits.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/audio/audio_stream.h"

namespace testing_support {

class HeldDisk final : public eng::StreamReader {
 public:
  std::size_t read(int fd, std::uint64_t offset, void* buf, std::size_t size) override {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !held_; });
    }
    return StreamReader::read(fd, offset, buf, size);
  }
  void hold(bool on) {
    {
      std::lock_guard lock(mutex_);
      held_ = on;
    }
    changed_.notify_all();
  }
  // Holds the reads for a scope; they go again when it ends, however it ends, so the streamer can stop.
  class Held {
   public:
    explicit Held(HeldDisk& d) : disk_(d) { disk_.hold(true); }
    ~Held() { disk_.hold(false); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    HeldDisk& disk_;
  };

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
};

}  // namespace testing_support
