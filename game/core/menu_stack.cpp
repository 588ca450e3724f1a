/*
 * Keeps one lent stack pointer, handed out only while its owner lives.
 */
#include "game/core/menu_stack.h"

#include <memory>

namespace game {

namespace {
MenuStack* sLent = nullptr;
std::weak_ptr<const eng::Object> sOwner;
}  // namespace

MenuStack* BeforeMenuStack() { return sOwner.expired() ? nullptr : sLent; }
void LendBeforeMenuStack(MenuStack* stack, const eng::Component& owner) {
  sLent = stack;
  sOwner = owner.weak_from_this();
}
void ReturnBeforeMenuStack(const MenuStack* stack) {
  // A late return by an earlier lender must not end the current loan.
  if (sLent != stack) return;
  sLent = nullptr;
  sOwner.reset();
}

}  // namespace game
