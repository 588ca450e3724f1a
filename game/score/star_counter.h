#pragma once
// The run's score: a count of stars. ThisLoopgetCount is the planets cleared since the anchor was last set.
#include "game/score/counter_base.h"

namespace game {

class StarCounter : public CounterBase<StarCounter> {
 public:
  StarCounter() { Type = 1; }
};

}  // namespace game
