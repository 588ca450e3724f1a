#include "game/menu/tutorial_manager.h"

#include "engine/core/engine.h"
#include "game/data/save_data.h"
#include "game/runend/pause_manager.h"
#include "game/score/star_counter.h"
#include "game/sound/sound_manager.h"
#include "game/swing/user_character.h"

namespace game {

// A saved run being resumed is not a first flight: its restored stars would run past every hint at once. The
// tutorial stays due for the next fresh start. Only a saved run waiting for its restart (prompt open, or yes
// chosen) counts: a 4 left by a run killed in play, or an odd stored value, is no run to resume.
bool TutorialManager::Resuming() {
  const SaveData* save = SaveData::InstanceOrNull();
  const int step = save ? save->ContinueStep() : 0;
  return step == 2 || step == 3;
}

bool TutorialManager::TutorialDue() {
  const SaveData* save = SaveData::InstanceOrNull();
  return save && save->Tutorial() && !Resuming();
}

void TutorialManager::onSingletonCreate() {
  // The field starts higher only for the guided run, whose own planets fill the gap; they go without it.
  if (!TutorialDue()) mHigh = 5;
}

void TutorialManager::remapRefs(const eng::CloneMap& m) {
  for (auto& t : TouchObjectList) m.fix(t.PlanetObject);
  for (auto& t : TutorialObjectList) m.fix(t.DispObject);
  m.fix(mTouchObject);
  m.fix(mBGObject);
  for (auto& o : TutorialDispObjectList) m.fix(o);
  for (auto& o : NotTutorialDispObjectList) m.fix(o);
}

void TutorialManager::onStart() {
  MySingletonObjectBase<TutorialManager>::onStart();
  SaveData* save = SaveData::Instance();
  const bool resuming = Resuming();
  const bool tutorial = TutorialDue();
  for (auto& o : TutorialDispObjectList)
    if (eng::GameObject* g = o.get()) g->setActive(tutorial);
  for (auto& o : NotTutorialDispObjectList)
    if (eng::GameObject* g = o.get()) g->setActive(!resuming && !tutorial);
  if (tutorial) {
    if (eng::GameObject* bg = mBGObject.get()) bg->setActive(true);
    IsTutorialMode = IsTutorialStage = true;
    // An interrupted tutorial is not repeated.
    save->Tutorial(0);
    startTask(TouchRun(), "TouchRun");
    startTask(TutorialRun(), "TutorialRun");
    return;
  }
  IsTutorialMode = IsTutorialStage = false;
  // The guided run's own planets, placed in the scene, go.
  for (eng::GameObject* o : engine().findAllWithTag("DamageObject")) engine().destroy(o);
  if (eng::GameObject* t = mTouchObject.get()) t->setActive(false);
}

void TutorialManager::update() {
  if (IsCloseTutorialDispObject) return;
  if (engine().time().realtimeSinceStartup - double(mRealTimestamp) >= 0.5) IsCloseTutorialDispObject = true;
}

eng::Task TutorialManager::TutorialRun() {
  co_await eng::WaitSeconds{0.4};
  for (;;) {
    if (TutorialToken >= int(TutorialObjectList.size()) || !IsTutorialMode) co_return;
    // One hint at a time: the next waits until the one shown has been closed, whatever the stars meanwhile.
    if (TutorialToken > 0)
      if (const eng::GameObject* shown = TutorialObjectList[size_t(TutorialToken - 1)].DispObject.get();
          shown && shown->activeSelf()) {
        co_await eng::NextFrame{};
        continue;
      }
    const StarCounter* stars = StarCounter::InstanceOrNull();
    const std::int64_t count = stars ? stars->Count : 0;
    if (count >= TutorialObjectList[size_t(TutorialToken)].ClearCount) {
      if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SoundManager::SE::BUY);
      if (eng::GameObject* panel = TutorialObjectList[size_t(TutorialToken)].DispObject.get()) {
        IsCloseTutorialDispObject = false;
        mRealTimestamp = float(engine().time().realtimeSinceStartup);
        engine().setTimeScale(0);
        panel->setActive(true);
      }
      TutorialToken += 1;
    }
    co_await eng::NextFrame{};
  }
}

eng::Vec3 TutorialManager::TouchTarget(const TouchObject& t) const {
  const eng::GameObject* planet = t.PlanetObject.get();
  const eng::Vec3 base = planet && !planet->isDestroying() ? planet->position() : eng::Vec3{0, 0, 0};
  return base + t.TouchPos;
}

eng::Task TutorialManager::TouchRun() {
  size_t k = 0;
  co_await eng::WaitSeconds{0.4};
  for (;;) {
    if (k >= TouchObjectList.size()) {
      co_await eng::NextFrame{};
      co_return;
    }
    eng::GameObject* guide = mTouchObject.get();
    eng::Vec3 target = TouchTarget(TouchObjectList[k]);
    if (guide) guide->setPosition(target);
    const UserCharacter* chara = UserCharacter::InstanceOrNull();
    if (chara && chara->StarClearPosY() > target.y) {
      k += 1;
      if (k < TouchObjectList.size()) {
        target = TouchTarget(TouchObjectList[k]);
        if (guide) guide->setPosition(target);
      } else {
        if (guide) guide->setActive(false);
        co_await eng::NextFrame{};
        co_return;
      }
    }
    co_await eng::NextFrame{};
  }
}

void TutorialManager::NoneActiveTutorialObject() {
  const int last = TutorialToken - 1;
  if (last >= 0 && last < int(TutorialObjectList.size()))
    if (eng::GameObject* panel = TutorialObjectList[size_t(last)].DispObject.get()) panel->setActive(false);
  if (TutorialToken >= int(TutorialObjectList.size())) FinishTutorial();
}

void TutorialManager::FinishTutorial() {
  IsTutorialMode = false;
  IsTutorialStage = false;
  // The backdrop marks the guided run; left up, it would say "tutorial" for the rest of an ordinary run.
  if (eng::GameObject* bg = mBGObject.get()) bg->setActive(false);
  if (PauseManager* p = PauseManager::Instance()) p->ShowButton();
}

}  // namespace game
