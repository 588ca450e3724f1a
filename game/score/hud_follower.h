#pragma once
// Keeps the play HUD in the main camera's picture. The HUD is drawn by the main camera so that its buttons sit
// where the touch input casts its rays (the input maps touches with the main camera, which climbs with the
// character); following late in the frame also takes the camera's shake along.
#include "engine/core/object.h"

namespace game {

class HudFollower : public eng::Component {
 public:
  ENG_CLONEABLE(HudFollower)
  void lateUpdate() override;
  void onStart() override { lateUpdate(); }
};

}  // namespace game
