/*
 * Keeps decoded frames of a clip ready in a ring between a voice that plays them and a pass that
 * reads the file. restart() opens a numbered start, fill() writes frames for that number, and
 * peek() followed by consume() takes them out; each side publishes its number and frame count in
 * one atomic word, so neither waits for the other. Streamer gathers the open feeds and runs fill()
 * on each in pump(), called by its own thread or from outside. Its mutex guards the list of new
 * feeds and the wake, stop and pass state, but is not held while files are read.
 */
#include "engine/audio/audio_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace eng {

namespace {
// A pass reads at most this much per feed before looking at the others (and at seeks) again.
constexpr std::size_t kChunkFrames = 8192;
// How often the thread looks at its rings while any is open.
constexpr auto kTick = std::chrono::milliseconds(5);
}  // namespace

// ---- feed ----

StreamFeed::StreamFeed(ClipRef clip)
    : clip_(std::move(clip)),
      channels_(clip_->channels()),
      ring_(new std::int16_t[kRingFrames * size_t(channels_)]),
      ringSamples_(kRingFrames * size_t(channels_)) {}

StreamFeed::~StreamFeed() {
  if (fd_ >= 0) ::close(fd_);
}

// The release store of the packed word comes last: a fill() that sees the new start number by its
// acquire load also sees the origin and loop flag that belong to it. The number wraps within its
// 24 bits and skips 0.
void StreamFeed::restart(std::int64_t frame, bool loop) {
  start_ = (start_ + 1) & kStartMask;
  if (start_ == 0) start_ = 1;  // 0 means "never started"
  consumed_ = 0;
  origin_.store(frame, std::memory_order_relaxed);
  loop_.store(loop, std::memory_order_relaxed);
  consumedShared_.store(pack(start_, 0), std::memory_order_release);
}

std::size_t StreamFeed::available() const {
  const std::uint64_t w = writtenShared_.load(std::memory_order_acquire);
  // Frames tagged with another start belong to an earlier position, so they count as none until
  // fill() has caught up with the restart.
  if (startOf(w) != start_) return 0;
  const std::uint64_t written = countOf(w);
  return written > consumed_ ? std::size_t(written - consumed_) : 0;
}

const std::int16_t* StreamFeed::peek(std::size_t offset, std::size_t* frames) const {
  const std::size_t ready = available();
  if (offset >= ready) {
    *frames = 0;
    return nullptr;
  }
  // Counters run on without wrapping; only the slot wraps. With consumed_ at 32760 and 100 frames
  // ready, offset 0 yields the 8 frames up to the ring's end, and offset 8 yields the other 92
  // from slot 0.
  const auto slot = std::size_t((consumed_ + offset) % kRingFrames);
  *frames = std::min(ready - offset, kRingFrames - slot);
  return ring_.get() + slot * size_t(channels_);
}

void StreamFeed::consume(std::size_t frames) {
  // This may pass what has been written; available() then reports 0 and fill() skips the missed
  // frames.
  consumed_ += frames;
  consumedShared_.store(pack(start_, consumed_), std::memory_order_release);
}

bool StreamFeed::fill(std::vector<std::uint8_t>& scratch, StreamReader& reader) {
  if (closed_.load(std::memory_order_acquire)) {
    ring_.reset();
    ringSamples_ = 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
  }
  const std::uint64_t c = consumedShared_.load(std::memory_order_acquire);
  const std::uint32_t start = startOf(c);
  if (start == 0) return true;  // not started yet
  const std::uint64_t consumed = countOf(c);
  const std::int64_t n = clip_->frames();
  const bool loop = loop_.load(std::memory_order_relaxed);
  if (start != fillStart_) {
    fillStart_ = start;
    written_ = 0;
    fillPos_ = origin_.load(std::memory_order_relaxed);
  }
  if (written_ < consumed) {
    // The voice ran ahead: what it passed is not wanted any more.
    fillPos_ += std::int64_t(consumed - written_);
    // Both counters must move together with the clip position. With 1000 written and 5000
    // consumed, fillPos_ goes 4000 further, and a looping clip wraps it while another stops at its
    // end.
    written_ = consumed;
    if (fillPos_ >= n) fillPos_ = loop && n > 0 ? fillPos_ % n : n;
  }
  std::size_t room = kRingFrames - std::size_t(written_ - consumed);
  if (written_ > consumed && room < kRingFrames / 4) return true;  // full enough: read in large pieces
  while (room > 0 && n > 0) {
    // The voice wraps at the end only if it loops by then (a voice that stopped looping ends there).
    if (fillPos_ >= n) {
      if (!loop) break;
      fillPos_ = 0;
    }
    const auto slot = std::size_t(written_ % kRingFrames);
    // A read stops at the clip's end and at the ring's end, so it is one contiguous piece on both
    // sides. With an empty ring at slot 30000 and plenty of clip left, the first read takes 2768
    // frames and the next 8192 from slot 0.
    const std::size_t count = std::min({room, std::size_t(n - fillPos_), kRingFrames - slot, kChunkFrames});
    readFrames(fillPos_, count, slot, scratch, reader);
    fillPos_ += std::int64_t(count);
    written_ += count;
    room -= count;
    // Published only after the samples are in place: the mixer's acquire load of this word is what
    // lets it read them.
    writtenShared_.store(pack(fillStart_, written_), std::memory_order_release);
    if (startOf(consumedShared_.load(std::memory_order_acquire)) != fillStart_) break;  // sought meanwhile
  }
  return true;
}

void StreamFeed::readFrames(std::int64_t frame, std::size_t frames, std::size_t slot,
                            std::vector<std::uint8_t>& scratch, StreamReader& reader) {
  const WavSource& src = *clip_->source();
  const WavLayout& l = src.layout;
  if (!opened_) {
    // Set before the result is known, so a file that fails to open is tried once and its feed
    // plays silence from then on.
    opened_ = true;
    fd_ = ::open(src.file.c_str(), O_RDONLY | O_CLOEXEC);
  }
  std::int16_t* out = ring_.get() + slot * size_t(channels_);
  const std::size_t block = std::size_t(l.blockAlign);
  const std::size_t bytes = frames * block;
  const bool direct = l.tag == 1 && l.bits == 16 && l.channels == channels_;  // the file holds what we keep
  std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(out);
  if (!direct) {
    if (scratch.size() < bytes) scratch.resize(bytes);
    dst = scratch.data();
  }
  const std::size_t got = fd_ >= 0 ? reader.read(fd_, l.dataOffset + std::uint64_t(frame) * block, dst, bytes) : 0;
  // Only whole blocks count; a partial one at the end of a short read becomes silence.
  const std::size_t whole = got / block;
  if (!direct) convertWavFrames(l, dst, whole, out);
  // A file cut short or unreadable where its header promised frames plays silence there.
  std::fill(out + whole * size_t(channels_), out + frames * size_t(channels_), std::int16_t(0));
}

// ---- streamer ----

Streamer::Streamer(Mode mode, StreamReader* reader) : mode_(mode), reader_(reader ? *reader : plainReader_) {
  if (mode_ == Mode::Thread) thread_ = std::thread([this] { threadMain(); });
}

Streamer::~Streamer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<StreamFeed> Streamer::open(ClipRef clip) {
  auto feed = std::make_shared<StreamFeed>(std::move(clip));
  ringBytes_.fetch_add(feed->ringBytes(), std::memory_order_relaxed);
  feedCount_.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(mutex_);
  added_.push_back(feed);
  return feed;
}

void Streamer::wake() {
  if (!threaded()) return;
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

void Streamer::pump() {
  {
    std::lock_guard lock(mutex_);
    for (auto& f : added_) feeds_.push_back(std::move(f));
    added_.clear();
  }
  for (std::size_t i = 0; i < feeds_.size();) {
    // Taken before fill(), which sets the ring's size to zero when the feed is closed.
    const std::size_t bytes = feeds_[i]->ringBytes();
    if (feeds_[i]->fill(scratch_, reader_)) {
      ++i;
      continue;
    }
    ringBytes_.fetch_sub(bytes, std::memory_order_relaxed);
    feedCount_.fetch_sub(1, std::memory_order_relaxed);
    // The last feed moves into the gap and i stays put, so the moved one still gets its turn in
    // this pass.
    feeds_[i] = std::move(feeds_.back());
    feeds_.pop_back();
  }
}

void Streamer::sync() {
  if (!threaded()) {
    pump();
    return;
  }
  std::unique_lock lock(mutex_);
  const std::uint64_t target = passes_ + 2;  // the pass running now may have begun before the call
  while (!stopping_ && passes_ < target) {
    // Set again on each round because the thread clears it before every pass; with no feeds open,
    // the thread would otherwise sleep on and the second pass would not come.
    woken_ = true;
    changed_.notify_all();
    changed_.wait(lock);
  }
}

void Streamer::threadMain() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // With nothing to fill, the wait has no timeout, so an idle streamer uses no time until a feed
    // is added or it is woken.
    if (feeds_.empty() && added_.empty())
      changed_.wait(lock, [&] { return stopping_ || woken_ || !added_.empty(); });
    else
      changed_.wait_for(lock, kTick, [&] { return stopping_ || woken_; });
    if (stopping_) break;
    woken_ = false;
    lock.unlock();
    pump();
    lock.lock();
    ++passes_;
    changed_.notify_all();
  }
}

}  // namespace eng
