/*
 * Runs two countdowns while the camera is stopped and the bar has started, one for the arrow and
 * one for the meteors. When either condition fails, update hides the arrow and refills both, so
 * only an unbroken standstill counts. A pause freezes the countdowns without refilling them, and
 * GameOver stops them until Continue clears the flag.
 */
#include "game/stage/penalty_controller.h"

#include "engine/core/engine.h"
#include "game/core/play_pause.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/menu/tutorial_manager.h"
#include "game/stage/bar.h"
#include "game/stage/meteor_object.h"
#include "game/swing/user_camera.h"

namespace game {

void PenaltyController::onStart() {
  ObjectBaseCore::onStart();
  IsGameOver = false;
  mMeteorObjectPrefab = engine().resources().loadTemplate("prefab/common/MeteorObject_b");
  maproot = engine().findWithTag("MapRoot");
}

void PenaltyController::GameOver(GameEventArgs*) {
  IsGameOver = true;
  if (eng::GameObject* a = mUpArrow.get()) a->setActive(false);
}

void PenaltyController::update() {
  if (PlayPause::Paused() || IsGameOver) return;
  const UserCamera* cam = UserCamera::InstanceOrNull();
  const Bar* bar = Bar::InstanceOrNull();
  if (!(cam && cam->IsStop) || !(bar && bar->isStart)) {
    if (eng::GameObject* a = mUpArrow.get()) a->setActive(false);
    mStopCharacterDispUpArrowTimeCount = mStopCharacterDispUpArrowTime;
    mStopCharacterPenaltyTimeCount = mStopCharacterPenaltyTime;
    return;
  }
  eng::Engine& e = engine();
  const float dt = e.time().deltaTime;
  const TutorialManager* tut = TutorialManager::InstanceOrNull();
  // The tutorial stage holds back the meteors only; the arrow countdown below still runs.
  if (!(tut && tut->IsTutorialStage)) {
    mStopCharacterPenaltyTimeCount -= dt;
    if (mStopCharacterPenaltyTimeCount <= 0) {
      // Only the first wait is the penalty time. With a time of 5 and a range of 1 to 2, meteors
      // follow the first at random gaps of 1 to 2.
      mStopCharacterPenaltyTimeCount = e.random().range(mStopCharacterparam.MeteorTimeMin,
                                                        mStopCharacterparam.MeteorTimeMax);
      if (eng::GameObject* tmpl = mMeteorObjectPrefab.get()) {
        eng::GameObject* m = e.instantiate(*tmpl, maproot.get());
        if (auto* meteor = m->getComponentInChildren<MeteorObject>(true))
          meteor->Initialize(mStopCharacterparam, mOffsetPosZ);
      }
    }
  }
  mStopCharacterDispUpArrowTimeCount -= dt;
  if (mStopCharacterDispUpArrowTimeCount <= 0)
    if (eng::GameObject* a = mUpArrow.get(); a && !a->activeSelf()) {
      // The count stays below zero from here on, so the activeSelf test is what keeps Reset from
      // restarting the animation in every update.
      a->setActive(true);
      if (auto* anim = a->getComponentInChildren<MenuStartMoveObjectController>()) anim->Reset();
    }
}

}  // namespace game
