#pragma once
// The tips panel after a game over, and with it the continue offer: a random tip next to the continue buttons,
// open until the player continues or chooses the next button.
#include <vector>

#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

class ContinueController;

class TipsController : public MySingletonObjectBase<TipsController> {
 public:
  // The tips object: the container activated when the offer is considered. It lives apart from this
  // component so the controller stays findable while the panel is hidden.
  eng::Ref<eng::GameObject> mTipsPanel;
  std::vector<eng::Ref<eng::GameObject>> TipsObject;  // the last one is never shown
  eng::Ref<ContinueController> mContinueController;

  virtual void BoostDispTips();
  virtual bool CanContinue();
  virtual eng::Task startDispTips();
  virtual void EndDispTips();
  virtual bool IsContinue();
  virtual bool GoNext();

  // The tip shown by the current or last offer, -1 when none.
  int ShownTip() const { return mTipIndex; }

 private:
  int mTipIndex = -1;
};

}  // namespace game
