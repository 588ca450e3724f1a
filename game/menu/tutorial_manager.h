#pragma once
// The guided first run. Its own issue builds the guide; the input and the start bar ask only these.
#include "game/core/object_base.h"

namespace game {

class TutorialManager : public MySingletonObjectBase<TutorialManager> {
 public:
  bool IsTutorialMode = false;
  bool IsTutorialStage = false;
  bool IsCloseTutorialDispObject = false;
  virtual void NoneActiveTutorialObject() { IsCloseTutorialDispObject = false; }
};

}  // namespace game
