#include "engine/core/pool.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__GLIBC__)
#include <link.h>
#include <malloc.h>
#endif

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

void reserveHeap(std::size_t bytes) {
#if defined(__GLIBC__)
  // Freed memory at the top of the heap stays with the process unless it exceeds the trim threshold: keep what
  // is reserved here, with room above it for what the game frees later.
  constexpr std::size_t kChunk = 32 << 10;  // well under the size that glibc serves from its own mappings
  mallopt(M_TRIM_THRESHOLD, int(bytes * 4 + (8 << 20)));
  std::vector<void*> chunks;
  chunks.reserve(bytes / kChunk + 1);
  for (std::size_t got = 0; got < bytes; got += kChunk) {
    void* c = std::malloc(kChunk);
    if (!c) break;
    // The write is what maps the page. One byte a page, through a volatile pointer: a malloc followed by a
    // zeroing memset becomes calloc, which skips fresh heap memory as already zero and so maps nothing.
    auto* page = static_cast<volatile unsigned char*>(c);
    for (std::size_t at = 0; at < kChunk; at += 4096) page[at] = 1;
    chunks.push_back(c);
  }
  // Freed from the top down, the chunks merge back into one free block at the heap's end.
  for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) std::free(*it);
#else
  (void)bytes;
#endif
}

void warmCode() {
#if defined(__GLIBC__)
  // The first object the loader lists is the program itself; its executable segments are its code.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) -> int {
        unsigned sum = 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X) || !(ph.p_flags & PF_R)) continue;
          const auto* at = reinterpret_cast<const volatile unsigned char*>(info->dlpi_addr + ph.p_vaddr);
          for (std::size_t off = 0; off < ph.p_memsz; off += 64) sum += at[off];
        }
        static volatile unsigned sink;
        sink = sink + sum;
        return 1;  // the program only
      },
      nullptr);
#endif
}

std::size_t heapBlocks() {
  Lists& l = lists();
  std::lock_guard<std::mutex> g(l.lock);
  return l.fromHeap;
}

}  // namespace eng::pool
