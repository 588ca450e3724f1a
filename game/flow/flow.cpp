/*
 * Loads scene 0 on the first update and ignores later ones.
 */
#include "game/flow/flow.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

void Dummy::update() {
  if (mDone) return;
  mDone = true;
  eng::log::info("dummy");
  engine().loadScene(0);
}

}  // namespace game
