/*
 * Gives the start button its map link late in each frame, unless the run is fresh or no map is
 * set.
 */
#include "game/menu/result_map_route.h"

#include "game/menu/menu_controller.h"
#include "game/runend/result_retry_button.h"

namespace game {

void ResultMapRoute::lateUpdate() {
  const auto* retry = gameObject().getComponent<ResultRetryButton>();
  if (!retry || retry->mFreshRun || !mStageMap) return;
  auto* menu = gameObject().getComponent<MenuController>();
  if (!menu) menu = gameObject().addComponent<MenuController>();
  // A link that is already there is kept.
  if (!menu->IsGoToNextMenu()) menu->SetGoToNextMenu(mStageMap.get());
}

}  // namespace game
