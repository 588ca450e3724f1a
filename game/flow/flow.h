#pragma once
// Small scene singletons of the game flow.
#include "game/core/object_base.h"

namespace game {

class UserCharacter;

// Attaches the swing controller to the player's object.
class MyClassFactory : public MySingletonObjectBase<MyClassFactory> {
 public:
  // The player's character component (always a TestUserCharacter).
  game::UserCharacter* UserCharacter() const { return mUserCharacter.get(); }
  void onSingletonCreate() override;
  void onStart() override;

 private:
  eng::Ref<game::UserCharacter> mUserCharacter;
};

// The start bar shown until the first anchor of a run.
class Bar : public MySingletonObjectBase<Bar> {
 public:
  bool isStart = false;
  void onStart() override;
  void StartSetAnchor(GameEventArgs* e) override;
};

class DebugManager : public MySingletonObjectBase<DebugManager> {};

// The bootstrap scene's only object: loads the game scene at its first frame tick.
class Dummy : public eng::Component {
 public:
  ENG_CLONEABLE(Dummy)
  void update() override;
 private:
  bool mDone = false;
};

}  // namespace game
