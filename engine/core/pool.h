#pragma once
// Recycled memory for what play makes and drops all the time: the control blocks of objects, components and
// tasks, and coroutine frames. A freed block waits in a free list of its size class and is handed out again,
// so once the lists have grown to the game's peak, spawning and removing things no longer goes to the heap.
// Blocks never go back to the system; the lists stay reachable until the process ends.
#include <cstddef>
#include <new>

namespace eng::pool {

// Blocks above this size come from the heap directly.
inline constexpr std::size_t kMaxPooled = 4096;

// Under the address sanitizer every block goes back to the heap, so that its own checks (freed-memory
// quarantine, leak report) see each one as the game uses it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kRecycles = false;
#else
inline constexpr bool kRecycles = true;
#endif

void* allocate(std::size_t bytes);
void deallocate(void* p, std::size_t bytes) noexcept;

// Grows the heap by about `bytes` now and keeps those pages mapped: a fresh process writes new heap pages all
// through its first scene build, and each first write is a page fault (about a hundred of them, a few hundred
// microseconds, in the first game-scene frame). Call it once, before the first frame. Does nothing where the C
// library has no such control (the browser's heap is one block of memory already).
void reserveHeap(std::size_t bytes);

// Reads the program's own machine code in once, so that the first run of code nothing has run yet (the first
// scene build runs hundreds of kilobytes of it) finds it in the processor's caches and mapped, instead of
// waiting on memory line by line. Call it once, last before the first frame. Does nothing where the code is
// not readable memory (the browser).
void warmCode();

// Blocks taken from the heap so far for the pooled size classes (tests watch it stop growing).
std::size_t heapBlocks();

// A standard allocator over the pool, for std::allocate_shared and shared_ptr control blocks.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() noexcept = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: converting, as allocators are
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the pool hands out default-aligned blocks");
    return static_cast<T*>(pool::allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { pool::deallocate(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng::pool
