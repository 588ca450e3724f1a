#include "game/core/menu_stack.h"

namespace game {

namespace {
MenuStack* sLent = nullptr;
}

MenuStack* BeforeMenuStack() { return sLent; }
void LendBeforeMenuStack(MenuStack* stack) { sLent = stack; }
void ReturnBeforeMenuStack(const MenuStack* stack) {
  if (sLent == stack) sLent = nullptr;
}

}  // namespace game
