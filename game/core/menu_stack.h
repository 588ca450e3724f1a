#pragma once
// The previous-menu stack (BGController.BeforeMenuObject). The background controller owns it, one per scene, and
// lends it out here, so the menu navigation needs nothing of the stage.
#include <stack>

#include "engine/core/object.h"

namespace game {

class MenuController;
using MenuStack = std::stack<eng::Ref<MenuController>>;

// The stack of the scene's background controller; nullptr when there is none.
MenuStack* BeforeMenuStack();
// The owner lends its stack when it is created and takes it back (nullptr) when it goes. The loan also ends when
// the owner is freed without its destroy hook (an engine torn down whole): the stack is never handed out dangling.
void LendBeforeMenuStack(MenuStack* stack, const eng::Component& owner);
void ReturnBeforeMenuStack(const MenuStack* stack);

}  // namespace game
