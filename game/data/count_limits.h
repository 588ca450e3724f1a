#pragma once
// The largest count the ten-digit counters can show. It sits with the data because the save data clamps every
// stored score to it; the counters and their callers reach it through game/score/counter_base.h.
#include <cstdint>

namespace game {

// What every caller passes as a counter's limit, except coin gains (capped at Gamesetting.MaxCoin).
constexpr std::int64_t kCounterMax = 9999999999LL;

}  // namespace game
