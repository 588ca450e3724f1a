#pragma once
#include "engine/core/object.h"

namespace game {

class ItemBuyController;

// The purchase button of the life-up shop; the touch input calls onSelect on a press.
class LifeUpBuyButton : public eng::Component {
 public:
  ENG_CLONEABLE(LifeUpBuyButton)
  eng::Ref<ItemBuyController> mController;
  virtual void onSelect();
  void remapRefs(const eng::CloneMap& map) override;
};

}  // namespace game
