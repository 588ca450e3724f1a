#pragma once
// High score on the result screen, centred, with its icon kept just left of the leftmost digit.
#include "game/score/counter_base.h"

namespace game {

class ResultHighScoreCounter : public CounterBase<ResultHighScoreCounter> {
 public:
  ResultHighScoreCounter() { Type = 2; }
  static constexpr float kIconGap = 1.15f;
  eng::Ref<eng::GameObject> Icon;

  void calcCounter() override;
  void remapRefs(const eng::CloneMap& map) override { map.fix(Icon); }
};

}  // namespace game
