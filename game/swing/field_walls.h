#pragma once
// Keeps the field's side walls level with the camera's highest point, so they always cover the picture however
// high the run goes. They follow the ratchet, not the shake: a hit must not push the walls into the character.
#include "engine/core/object.h"

namespace game {

class FieldWalls : public eng::Component {
 public:
  ENG_CLONEABLE(FieldWalls)
  float OffsetY = 0;  // the walls' centre relative to the camera height

  void lateUpdate() override;
};

}  // namespace game
