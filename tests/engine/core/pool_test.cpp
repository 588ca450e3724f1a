// Recycled memory: freed blocks come back for the next request of their size class, stale handles still read
// as gone, and tasks started and ended over and over stop taking memory from the heap.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/pool.h"

namespace {

TEST(Pool, AFreedBlockServesTheNextRequestOfItsClassAndLargeOnesBypassTheLists) {
  if (!eng::pool::kRecycles) GTEST_SKIP() << "the sanitizer build hands every block back to the heap";
  void* a = eng::pool::allocate(40);
  eng::pool::deallocate(a, 40);
  const std::size_t before = eng::pool::heapBlocks();
  // 33..48 bytes share a class: the block freed above is handed out again.
  void* b = eng::pool::allocate(48);
  EXPECT_EQ(a, b);
  EXPECT_EQ(eng::pool::heapBlocks(), before);
  void* c = eng::pool::allocate(40);  // the list is empty now: a new block
  EXPECT_NE(c, b);
  EXPECT_EQ(eng::pool::heapBlocks(), before + 1);
  eng::pool::deallocate(b, 48);
  eng::pool::deallocate(c, 40);
  void* big = eng::pool::allocate(eng::pool::kMaxPooled + 1);
  eng::pool::deallocate(big, eng::pool::kMaxPooled + 1);
  EXPECT_EQ(eng::pool::heapBlocks(), before + 1);
}

TEST(Pool, AControlBlockFromThePoolStillLetsWeakReferencesExpire) {
  std::weak_ptr<int> w;
  {
    auto p = std::allocate_shared<int>(eng::pool::Allocator<int>{}, 7);
    w = p;
    EXPECT_EQ(*w.lock(), 7);
  }
  EXPECT_TRUE(w.expired());
  // A new one may take the same memory; the old weak reference stays expired.
  auto q = std::allocate_shared<int>(eng::pool::Allocator<int>{}, 8);
  EXPECT_TRUE(w.expired());
  EXPECT_EQ(w.lock(), nullptr);
}

struct Spawner : eng::Component {
  ENG_CLONEABLE(Spawner)
  int finished = 0;
  eng::Task brief(int frames) {
    for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
    ++finished;
  }
};

TEST(Pool, TasksStartedAndEndedEveryFrameStopTakingHeapBlocksAndOldHandlesReadDone) {
  const bool recycles = eng::pool::kRecycles;  // the sanitizer build checks the handles and counts only
  eng::Engine e;
  auto* s = e.createObject("host")->addComponent<Spawner>();
  // Handles kept by their owner a while (a handle holds its record's memory until it lets go).
  std::vector<eng::TaskHandle> old(8);
  auto play = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      // Tasks of different lengths in flight at any time, some stopped before their end.
      old[size_t(f) % old.size()] = s->startTask(s->brief(1));
      eng::TaskHandle h = s->startTask(s->brief(3), "long");
      if (f % 2) s->stopTask(h);
      e.frame();
    }
  };
  const std::size_t start = eng::pool::heapBlocks();
  play(20);
  const std::size_t warm = eng::pool::heapBlocks();
  if (recycles) {
    EXPECT_GT(warm, start);  // frames and records do come from the pool
  }
  const int before = s->finished;
  play(200);
  if (recycles) {
    EXPECT_EQ(eng::pool::heapBlocks(), warm);
  }
  EXPECT_EQ(s->finished - before, 200 + 100);  // every short one, the long ones not stopped
  e.frame();
  for (auto& h : old) EXPECT_TRUE(h.done());
}

}  // namespace
