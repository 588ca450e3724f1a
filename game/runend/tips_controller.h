#pragma once
// The tips panel and continue offer after a game over. Until the continue issue lands there is no continue:
// the run goes straight on to the result screen.
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

class TipsController : public MySingletonObjectBase<TipsController> {
 public:
  virtual void BoostDispTips() {}
  virtual bool CanContinue() { return false; }
  virtual eng::Task startDispTips() { co_return; }
  virtual bool IsContinue() { return false; }
  virtual bool GoNext() { return true; }
};

}  // namespace game
