#pragma once
// Removes its object once it has fallen far below the character.
#include "engine/core/object.h"

namespace game {

class ObjectDestoryer : public eng::Component {
 public:
  ENG_CLONEABLE(ObjectDestoryer)
  eng::Ref<eng::GameObject> mPlayerCharacter;  // "PlayerChara"

  void onStart() override;
  void update() override;
};

}  // namespace game
