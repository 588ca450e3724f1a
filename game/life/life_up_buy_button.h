#pragma once
#include "engine/core/object.h"

namespace game {

// A buy button of the life-up shop (completed with the shop).
class LifeUpBuyButton : public eng::Component {
 public:
  ENG_CLONEABLE(LifeUpBuyButton)
  virtual void onSelect() {}
};

}  // namespace game
