#pragma once
// Included ahead of every source of the browser build: the C++20 library pieces the game uses that the libc++ of
// emscripten 3.1 lacks, built on what its compiler has. Each is skipped once the library has its own.
#ifdef __cplusplus
#include <type_traits>
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
