/*
 * Both screens load their next scene on a release that follows a press seen here; the splash also
 * does so when its time is up.
 */
#include "game/menu/title.h"

#include "engine/core/engine.h"

namespace game {

void Title::update() {
  const eng::Pointer& p = engine().pointer();
  if (p.down) mPressedHere = true;
  if (p.up && mPressedHere) engine().loadScene(1);
}

void SplashLoader::onStart() { mStartTime = engine().time().realtimeSinceStartup; }

void SplashLoader::update() {
  if (mLoading) return;
  const eng::Pointer& p = engine().pointer();
  if (p.down) mPressedHere = true;
  const bool timeUp = engine().time().realtimeSinceStartup - mStartTime >= double(mShowTime);
  if (!timeUp && !(p.up && mPressedHere)) return;
  // Set before loading, so a later update cannot request the scene again.
  mLoading = true;
  engine().loadScene(0);
}

}  // namespace game
