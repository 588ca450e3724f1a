/*
 * Starts, restarts or holds back the enter animations of a panel's subtree; hiding works by saving
 * the scale in an added component, which restores it on start.
 */
#include "game/menu/enter_animations.h"

#include "engine/core/object.h"
#include "game/menu/menu_move_object_controller.h"

namespace game {

void RestartEnterAnimations(eng::GameObject& obj) {
  for (auto* c : obj.getComponentsInChildren<MenuStartMoveObjectController>()) c->Reset();
}

void PlayEnterAnimations(eng::GameObject& obj) {
  for (auto* c : obj.getComponentsInChildren<MenuStartMoveObjectController>()) c->MoveMain();
}

void HiddenUntilStarted::Hide(eng::GameObject& obj) {
  const eng::Vec3 s = obj.localScale();
  // Saving a zero scale would make onStart restore nothing visible.
  if (s.x == 0 || s.y == 0) return;
  obj.addComponent<HiddenUntilStarted>()->scale_ = s;
  obj.setLocalScale({0, 0, s.z});
}

void HiddenUntilStarted::onStart() { gameObject().setLocalScale(scale_); }

}  // namespace game
