/*
 * Loads the scene at most once per button: the first accepted tap sets mPressed, which makes
 * IsReady false from then on, however long ago the guard ended.
 */
#include "game/runend/result_retry_button.h"

#include "game/sound/sound_manager.h"

namespace game {

void ResultRetryButton::onStart() { mShownAt = engine().time().realtimeSinceStartup; }

bool ResultRetryButton::IsReady() const {
  return !mPressed && engine().time().realtimeSinceStartup - mShownAt >= double(mGuardTime);
}

void ResultRetryButton::onPointerDown(const eng::PointerEvent&) {
  if (!mFreshRun || !IsReady()) return;
  mPressed = true;
  if (SoundManager* s = SoundManager::InstanceOrNull()) s->PlaySE(SoundManager::SE::DECISION01);
  engine().loadScene(mSceneIndex);
}

}  // namespace game
