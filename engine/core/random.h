#pragma once
// The game's one seeded random source. Our own generator (xoshiro128**), so a seed gives the same
// sequence on every standard library. Integer ranges exclude the upper bound, float ranges include both.
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed) {
    std::uint64_t z = seed;
    for (auto& w : s_) {
      z += 0x9e3779b97f4a7c15ull;  // splitmix64 to spread the seed
      std::uint64_t x = z;
      x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
      x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
      w = std::uint32_t(x ^ (x >> 31));
    }
    if (!(s_[0] | s_[1] | s_[2] | s_[3])) s_[0] = 1;
  }
  std::uint32_t next() {
    const std::uint32_t r = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return r;
  }
  // [lo, hi); returns lo when hi <= lo.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo);
    return int(std::int64_t(lo) + std::int64_t((std::uint64_t(next()) * span) >> 32));
  }
  // [lo, hi], both bounds reachable.
  float range(float lo, float hi) { return lo + (hi - lo) * value(); }
  float value() { return unit(next()); }  // [0, 1]
  // 24 random bits onto [0, 1] with both ends reachable.
  static float unit(std::uint32_t bits) { return float(bits >> 8) / float((1u << 24) - 1); }

 private:
  static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  std::uint32_t s_[4];
};

}  // namespace eng
