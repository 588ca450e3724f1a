#pragma once
// Stops and resumes play. (The count-down and the panel are finished with the swing play.)
#include "game/core/object_base.h"

namespace game {

class PauseManager : public MySingletonObjectBase<PauseManager> {
 public:
  bool IsPause = false;
  bool IsContinue = false;
  // The flag the rest of the game consults; false when there is no pause manager.
  static bool Paused() {
    PauseManager* p = InstanceOrNull();
    return p && p->IsPause;
  }
  virtual void ShowButton() {}
  virtual void StartContinue() {}
};

}  // namespace game
