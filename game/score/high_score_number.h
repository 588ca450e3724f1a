#pragma once
// The high-score pop-up. Only the run's first one shows the label, plays the record sound and uses the
// "before" colour; later ones are plain numbers.
#include <functional>

#include "engine/core/task.h"
#include "game/core/object_base.h"
#include "game/score/number_row.h"

namespace game {

class HighScoreNumber : public MyObjectBase<HighScoreNumber> {
 public:
  NumberRow NumberSprite;  // most significant first, ones last
  eng::Ref<eng::SpriteRenderer> HighScoreSprite;
  eng::Color BeforeHighScoreColor{1, 1, 1, 1};
  eng::Color AfterHighScoreColor{1, 1, 1, 1};
  bool mIsHigherPriority = true;

  eng::Task StartDispNumber(int comboCount, bool isDispHiScore, std::function<void()> callback);
  void remapRefs(const eng::CloneMap& map) override {
    RemapRow(NumberSprite, map);
    map.fix(HighScoreSprite);
  }
};

}  // namespace game
