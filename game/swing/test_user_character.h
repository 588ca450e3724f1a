#pragma once
// The player's character and its swing controller (completed with the swing play).
#include "game/core/object_base.h"

namespace game {

class UserCharacter : public MySingletonObjectBase<UserCharacter> {
 public:
};

class TestUserCharacter : public UserCharacter {
 public:
  ENG_CLONEABLE(TestUserCharacter)
  virtual void ContinueSetUp() {}
  virtual void ContinueReStart() {}
};

}  // namespace game
