#pragma once
// The combo pop-up: "+stars" and the combo length, shown for 0.7 s at the cleared planet.
#include <functional>

#include "engine/core/task.h"
#include "game/core/object_base.h"
#include "game/score/number_row.h"

namespace game {

class ComboNumber : public MyObjectBase<ComboNumber> {
 public:
  NumberRow NumberSprite;  // star amount, most significant first, ones last
  eng::Ref<eng::SpriteRenderer> PlusSprite;
  NumberRow ComboNumberSprite;  // combo length, ones first
  eng::Ref<eng::SpriteRenderer> ComboSprite;

  void ComboNumSet(int comboCount);
  eng::Task StartDispNumber(int comboCount, int PlusNumCount, std::function<void()> callback);
  void remapRefs(const eng::CloneMap& map) override;
};

}  // namespace game
