#pragma once
// The score pop-up: the running score after a plain clear, centred on the planet for 0.7 s.
#include <functional>

#include "engine/core/task.h"
#include "game/core/object_base.h"
#include "game/score/number_row.h"

namespace game {

class TotalComboNumber : public MyObjectBase<TotalComboNumber> {
 public:
  NumberRow NumberSprite;  // most significant first, ones last
  bool mIsHigherPriority = true;

  eng::Task StartDispNumber(int comboCount, std::function<void()> callback);
  void remapRefs(const eng::CloneMap& map) override { RemapRow(NumberSprite, map); }
};

// Centres the shown digits of a pop-up row 0.25 apart; each digit in front of its right neighbour when
// `higherPriority`.
void CentreNumberRow(NumberRow& row, bool higherPriority);

}  // namespace game
