#pragma once
// The roles an animated element plays in a menu panel, so the navigation can find them by type: the enter
// animation (played when a panel opens or is returned to) and the leave animation (played when it closes).
// The title's own leave animation, with the title start-up, is MenuGameStartMoveObjectController.
#include "game/anim/move_object_controller_base.h"

namespace game {

class MenuStartMoveObjectController : public MoveObjectControllerBase {
 public:
  ENG_CLONEABLE(MenuStartMoveObjectController)
  bool IsGameStartAnimation = false;  // play by itself at the object's first frame
  void onStart() override {
    Init();
    if (IsGameStartAnimation) MoveMain();
  }
  void Animation() { MoveMain(); }
  // Restart the enter animation from its first step.
  void Reset() {
    Init();
    MoveMain();
  }
};

class MenuFinishMoveObjectController : public MoveObjectControllerBase {
 public:
  ENG_CLONEABLE(MenuFinishMoveObjectController)
  void onStart() override { Init(); }
  void Animation() { MoveMain(); }
};

}  // namespace game
