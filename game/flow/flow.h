#pragma once
// Small scene singletons of the game flow.
#include "game/core/object_base.h"

namespace game {

class DebugManager : public MySingletonObjectBase<DebugManager> {};

// The bootstrap scene's only object: loads the game scene at its first frame tick.
class Dummy : public eng::Component {
 public:
  ENG_CLONEABLE(Dummy)
  void update() override;
 private:
  bool mDone = false;
};

}  // namespace game
