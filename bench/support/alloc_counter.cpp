/*
 * Replaces the program's global operator new and delete so that allocations are counted and, on
 * request, traced to their call stacks. The replaced forms of new end in allocate(), which raises
 * the counter and, on the sampling thread, passes the size to record(). That files the stack in a
 * fixed hash table, which printAllocationSites later sorts and resolves to source lines. The table
 * is never cleared, so several sampling periods add up.
 */
#include "bench/support/alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<std::uint64_t> gAllocations{0};

// ---- call-stack sampling (fixed tables: recording must not allocate) ----
constexpr int kDepth = 20;
constexpr int kSkip = 2;  // record() and allocate()
constexpr size_t kSlots = 8192;
// A hash of 0 marks a free slot. Only the first depth entries of frames are filled.
struct Site {
  std::uint64_t hash = 0;
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;
  int depth = 0;
  void* frames[kDepth] = {};
};
// Written without a lock, so only one thread may sample at a time.
Site gSites[kSlots];
std::atomic<bool> gSampling{false};
std::uint64_t gUnrecorded = 0;  // table full
// Set while record() runs. If backtrace allocates, the nested call returns at once instead of
// recursing; that allocation is counted but gets no site.
thread_local bool tInside = false;
thread_local bool tSampler = false;  // the thread that switched sampling on

// Not inlined: the frames skipped below are this one and allocate()'s.
[[gnu::noinline]] void record(std::size_t n) {
  if (tInside) return;
  tInside = true;
  void* frames[kDepth + kSkip];
  const int got = backtrace(frames, kDepth + kSkip);
  const int depth = std::max(0, got - kSkip);
  std::uint64_t h = 1469598103934665603ull;
  // The multiplication makes the order of the frames matter, and its unsigned overflow simply
  // wraps.
  for (int i = 0; i < depth; ++i) h = (h ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(frames[kSkip + i]))) * 1099511628211ull;
  if (h == 0) h = 1;
  bool stored = false;
  // Linear probing: start at h % kSlots and walk on, wrapping at the end, to the same hash or a
  // free slot. Slots are never released, so a free one proves the stack is new. Equal hashes count
  // as the same stack.
  for (size_t probe = 0; probe < kSlots; ++probe) {
    Site& s = gSites[(h + probe) % kSlots];
    // Claiming a slot only sets its identity; the test below then matches and does the counting.
    if (s.hash == 0) {
      s.hash = h;
      s.depth = depth;
      std::memcpy(s.frames, frames + kSkip, sizeof(void*) * size_t(depth));
    }
    if (s.hash == h) {
      ++s.count;
      s.bytes += n;
      stored = true;
      break;
    }
  }
  if (!stored) ++gUnrecorded;
  tInside = false;
}

void* allocate(std::size_t n, std::size_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (tSampler && gSampling.load(std::memory_order_relaxed)) record(n);
  // malloc(0) may return null, which would look like a failure here, while operator new must
  // return a real pointer. The site above still gets the requested size of 0.
  if (n == 0) n = 1;
  // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become (100 +
  // 63) / 64 * 64 = 128.
  void* p = align <= alignof(std::max_align_t) ? std::malloc(n)
                                               : std::aligned_alloc(align, (n + align - 1) / align * align);
  if (!p) throw std::bad_alloc();
  return p;
}

// "function at file:line" of one return address, through addr2line (file offset within its module).
std::string resolve(void* addr) {
  Dl_info info{};
  if (!dladdr(addr, &info) || !info.dli_fname) return "?";
  // A return address points after the call: step back one byte to land inside the calling line.
  const auto offset = reinterpret_cast<std::uintptr_t>(addr) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
  char cmd[1024];
  // With -i, inlined calls add lines of their own, so one address can give several. If the tool is
  // absent, the output is empty and the symbol name from dladdr is used below.
  std::snprintf(cmd, sizeof cmd, "addr2line -C -f -i -p -e '%s' 0x%lx 2>/dev/null", info.dli_fname,
                static_cast<unsigned long>(offset));
  std::string out;
  if (std::FILE* p = popen(cmd, "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  if (out.empty() || out.rfind("??", 0) == 0) {
    out = info.dli_sname ? info.dli_sname : "?";
    out += " (";
    out += info.dli_fname;
    out += ")";
  }
  return out;
}
}  // namespace

namespace bench {
std::uint64_t allocationCount() { return gAllocations.load(std::memory_order_relaxed); }

// tSampler belongs to the calling thread, so switch sampling off on the thread that switched it
// on.
void setSiteSampling(bool on) {
  if (on) {
    // The unwinder loads itself on first use (and allocates then): do that outside the sampled frames.
    void* warm[4];
    backtrace(warm, 4);
  }
  tSampler = on;
  gSampling.store(on, std::memory_order_relaxed);
}

void printAllocationSites(std::FILE* out, int top) {
  // Must come first: the vector and strings below allocate, and would otherwise change the table
  // while it is being read.
  setSiteSampling(false);
  std::vector<const Site*> sites;
  std::uint64_t total = 0;
  for (const Site& s : gSites)
    if (s.hash != 0) {
      sites.push_back(&s);
      total += s.count;
    }
  std::sort(sites.begin(), sites.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
  std::fprintf(out, "allocation sites: %llu allocations from %zu call stacks (%llu not recorded)\n",
               static_cast<unsigned long long>(total), sites.size(), static_cast<unsigned long long>(gUnrecorded));
  for (int i = 0; i < top && size_t(i) < sites.size(); ++i) {
    const Site& s = *sites[size_t(i)];
    std::fprintf(out, "#%d: %llu allocations, %llu bytes\n", i + 1, static_cast<unsigned long long>(s.count),
                 static_cast<unsigned long long>(s.bytes));
    // The caller's own frames only: the stack ends where the benchmark library's runner begins.
    for (int f = 0; f < s.depth; ++f) {
      // Each printed frame starts a process, so a large top makes the report slow.
      const std::string where = resolve(s.frames[f]);
      if (where.rfind("benchmark::", 0) == 0) break;
      std::fprintf(out, "    %s\n", where.c_str());
    }
  }
}
}  // namespace bench

void* operator new(std::size_t n) { return allocate(n, alignof(std::max_align_t)); }
void* operator new[](std::size_t n) { return allocate(n, alignof(std::max_align_t)); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, std::size_t(a)); }
// allocate() reports failure by throwing; an exception leaving this noexcept function would end
// the program, so it becomes null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n, alignof(std::max_align_t));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Memory from malloc and from aligned_alloc both goes back through free, so every form of delete
// can ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
