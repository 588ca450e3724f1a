#pragma once
// The stored high score, shown during play in its own colour.
#include "game/score/counter_base.h"

namespace game {

class TopScoreCounter : public CounterBase<TopScoreCounter> {
 public:
  TopScoreCounter() { Type = 1; }
  eng::Color m_Color{1, 1, 1, 1};

  void ChangeColor();
  void Set(std::int64_t count, std::int64_t max) override;
  void onStart() override;
};

}  // namespace game
