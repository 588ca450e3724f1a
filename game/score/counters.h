#pragma once
// Score and coin counters (completed with the swing play).
#include <cstdint>

#include "game/core/object_base.h"

namespace game {

template <class T>
class CounterBase : public MySingletonObjectBase<T> {
 public:
  std::int64_t Count = 0;
};

class StarCounter : public CounterBase<StarCounter> {};
class CoinCounter : public CounterBase<CoinCounter> {};

}  // namespace game
