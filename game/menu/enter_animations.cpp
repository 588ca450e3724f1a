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

}  // namespace game
