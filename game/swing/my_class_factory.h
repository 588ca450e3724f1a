#pragma once
// Attaches the swing controller to the player's object; the swing, the camera and the hazards find the player's
// character through it.
#include "game/core/object_base.h"

namespace game {

class UserCharacter;

class MyClassFactory : public MySingletonObjectBase<MyClassFactory> {
 public:
  // The player's character component (always a TestUserCharacter).
  game::UserCharacter* UserCharacter() const { return mUserCharacter.get(); }
  void onSingletonCreate() override;
  void onStart() override;

 private:
  eng::Ref<game::UserCharacter> mUserCharacter;
};

}  // namespace game
