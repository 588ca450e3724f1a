#pragma once
#include "engine/core/object.h"

namespace game {

// A button that toggles the pause.
class ButtonPause : public eng::Component {
 public:
  ENG_CLONEABLE(ButtonPause)
  virtual void onClick() {}
};

}  // namespace game
