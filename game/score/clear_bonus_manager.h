#pragma once
// Pays the score milestones of a run. So far only the index of the next milestone (Token), which an interrupted
// run saves and a resumed run restores; the milestone list and its payouts come with the scoring screen.
#include "game/core/object_base.h"

namespace game {

class ClearBonusManager : public MySingletonObjectBase<ClearBonusManager> {
 public:
  int Token() const { return mToken; }
  void Token(int v) { mToken = v; }

  void onSingletonCreate() override;

 private:
  int mToken = 0;
};

}  // namespace game
