// The previous-menu stack the background controller lends to the menu navigation.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "game/core/menu_stack.h"

namespace game::test {
namespace {

class Owner : public eng::Component {
 public:
  ENG_CLONEABLE(Owner)
  MenuStack stack;
};

TEST(MenuStackLoan, IsHandedOutWhileItsOwnerLivesAndNeverAfter) {
  MenuStack* lent = nullptr;
  {
    eng::Engine e;
    Owner* owner = e.createObject("BG")->addComponent<Owner>();
    LendBeforeMenuStack(&owner->stack, *owner);
    lent = BeforeMenuStack();
    EXPECT_EQ(lent, &owner->stack);
    // Taken back by its owner: gone.
    ReturnBeforeMenuStack(&owner->stack);
    EXPECT_EQ(BeforeMenuStack(), nullptr);
    // Lent again, then the whole engine goes without the owner's destroy hook giving it back.
    LendBeforeMenuStack(&owner->stack, *owner);
  }
  EXPECT_EQ(BeforeMenuStack(), nullptr) << "a freed owner's stack is not handed out";
}

}  // namespace
}  // namespace game::test
