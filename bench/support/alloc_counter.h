#pragma once
// Counts heap allocations of the whole program: linking alloc_counter.cpp replaces the global operator new.
// Only benchmark programs link it.
#include <cstdint>

namespace bench {

// Allocations through operator new since the program started (every thread).
std::uint64_t allocationCount();

}  // namespace bench
