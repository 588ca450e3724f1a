#pragma once
// The life-up shop. Its own screen fills this in; the menu navigation needs only this much of it.
#include "engine/core/object.h"

namespace game {

class LifeUpController : public eng::Component {
 public:
  ENG_CLONEABLE(LifeUpController)
  // The shop's video button: a video that restores one life.
  virtual void AdsButtonClick() {}
};

}  // namespace game
