#include "engine/core/pool.h"

#include <mutex>

namespace eng::pool {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kMaxPooled / kGrain;

struct FreeBlock {
  FreeBlock* next;
};

// Plain data with no destructor: blocks freed during the process's own shutdown (static objects holding
// references) still find the lists intact.
struct Lists {
  std::mutex lock;
  FreeBlock* head[kClasses];
  std::size_t fromHeap;
};
Lists& lists() {
  static Lists* l = new Lists{};  // never destroyed, see above
  return *l;
}

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

}  // namespace

void* allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (!kRecycles || bytes > kMaxPooled) return ::operator new(bytes);
  const std::size_t k = classOf(bytes);
  Lists& l = lists();
  {
    std::lock_guard<std::mutex> g(l.lock);
    if (FreeBlock* b = l.head[k]) {
      l.head[k] = b->next;
      return b;
    }
    ++l.fromHeap;
  }
  // A block is sized for its whole class, so any request of the class fits when it comes back.
  return ::operator new((k + 1) * kGrain);
}

void deallocate(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes == 0) bytes = 1;
  if (!kRecycles || bytes > kMaxPooled) {
    ::operator delete(p);
    return;
  }
  const std::size_t k = classOf(bytes);
  Lists& l = lists();
  std::lock_guard<std::mutex> g(l.lock);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = l.head[k];
  l.head[k] = b;
}

std::size_t heapBlocks() {
  Lists& l = lists();
  std::lock_guard<std::mutex> g(l.lock);
  return l.fromHeap;
}

}  // namespace eng::pool
