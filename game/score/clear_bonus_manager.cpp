/*
 * Pays at most one score milestone per frame, in list order, and answers the save's question about
 * how far a run has got. The index mToken is the whole progress state: lateUpdate compares the
 * star count with the entry it points at, shows the banner, pays the bonus and moves the index on.
 * Because of that order, an entry is never paid before the ones ahead of it.
 */
#include "game/score/clear_bonus_manager.h"

#include "engine/core/engine.h"
#include "game/core/play_lives.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/score/coin_counter.h"
#include "game/score/star_counter.h"

namespace game {

namespace {

// The rank an interrupted run is saved with; false without a manager in the scene.
bool rankOfScene(int& token) {
  const ClearBonusManager* bonus = ClearBonusManager::Instance();
  if (!bonus) return false;
  token = bonus->Token();
  return true;
}

}  // namespace

ClearBonusManager::ClearBonusManager() { SaveData::InstallBonusRank(&rankOfScene); }

void ClearBonusManager::onSingletonCreate() { mToken = 0; }

void ClearBonusManager::remapRefs(const eng::CloneMap& map) {
  for (auto& m : mBonusParameterList) map.fix(m.DispObject);
}

eng::Task ClearBonusManager::BonusObject(eng::Ref<eng::GameObject> dispObject, float disptime) {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(mSE);
  if (eng::GameObject* o = dispObject.get()) o->setActive(true);
  co_await eng::WaitSeconds{disptime};
  // Looked up again after the wait, since the banner may have been destroyed meanwhile.
  if (eng::GameObject* o = dispObject.get()) o->setActive(false);
}

void ClearBonusManager::lateUpdate() {
  // With no lives left nothing is paid, and the milestone stays pending.
  if (PlayLives::Count() <= 0) return;
  if (mToken < 0 || mToken >= int(mBonusParameterList.size())) return;
  const StarCounter* stars = StarCounter::InstanceOrNull();
  const BonusParameter& m = mBonusParameterList[size_t(mToken)];
  if (!stars || stars->Count < m.ClearCount) return;
  // The previous banner may still be in its display time, so it is hidden before the next one
  // appears.
  if (mToken > 0)
    if (eng::GameObject* prev = mBonusParameterList[size_t(mToken - 1)].DispObject.get()) prev->setActive(false);
  startTask(BonusObject(m.DispObject, mBonusDispTime));
  switch (m.Type) {
    case BonusTypes::Coin:
      if (CoinCounter* coins = CoinCounter::InstanceOrNull()) {
        const Gamesetting* gs = Gamesetting::InstanceOrNull();
        coins->Add(m.Num, gs ? gs->MaxCoin() : kCounterMax);
      }
      break;
    case BonusTypes::StarChip:
      if (SaveData* save = SaveData::InstanceOrNull()) save->Star(save->Star() + m.Num);
      break;
    case BonusTypes::Life:
      // Lives end at kMost at the highest, however large Num is.
      if (PlayLives::Count() + m.Num < PlayLives::kMost) PlayLives::Add(m.Num);
      else PlayLives::Set(PlayLives::kMost);
      break;
  }
  ++mToken;
}

}  // namespace game
