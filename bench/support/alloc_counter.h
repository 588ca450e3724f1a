#pragma once
// Counts heap allocations of the whole program: linking alloc_counter.cpp replaces the global operator new.
// Only benchmark programs link it.
#include <cstdint>
#include <cstdio>

namespace bench {

// Allocations through operator new since the program started (every thread).
std::uint64_t allocationCount();

// Where allocations come from: while sampling is on, every allocation of the thread that switched it on records its call
// stack (fixed tables, nothing allocated); printAllocationSites lists the busiest stacks, resolved to functions
// and lines with addr2line when it is installed (a RelWithDebInfo build gives file and line).
void setSiteSampling(bool on);
void printAllocationSites(std::FILE* out, int top);

}  // namespace bench
