#pragma once
// Pays the score milestones of a run: extra lives, star pieces or coins, each with a short banner. The index of
// the next milestone (Token) is saved with an interrupted run and restored with it, so nothing is paid twice.
#include <vector>

#include "engine/core/task.h"
#include "game/core/object_base.h"
#include "game/sound/sound_manager.h"

namespace game {

class ClearBonusManager : public MySingletonObjectBase<ClearBonusManager> {
 public:
  enum class BonusTypes : int { Life = 0, StarChip = 1, Coin = 2 };
  struct BonusParameter {
    int ClearCount = 0;  // score at which the milestone is reached
    BonusTypes Type = BonusTypes::Coin;
    int Num = 0;
    eng::Ref<eng::GameObject> DispObject;  // the banner
  };

  std::vector<BonusParameter> mBonusParameterList;
  float mBonusDispTime = 1;
  SoundManager::SE mSE = SoundManager::SE::BONUS;

  ClearBonusManager();  // installs the rank question of the interrupted-run save

  int Token() const { return mToken; }
  void Token(int v) { mToken = v; }

  eng::Task BonusObject(eng::Ref<eng::GameObject> dispObject, float disptime);

  void onSingletonCreate() override;
  void lateUpdate() override;
  void remapRefs(const eng::CloneMap& map) override;

 private:
  int mToken = 0;
};

}  // namespace game
