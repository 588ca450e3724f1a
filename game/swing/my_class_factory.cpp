#include "game/swing/my_class_factory.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/swing/test_user_character.h"

namespace game {

void MyClassFactory::onSingletonCreate() {
  // From here on no log text of the game is output (unless --log forces it on).
  eng::log::setEnabled(false);
}

void MyClassFactory::onStart() {
  MySingletonObjectBase<MyClassFactory>::onStart();
  if (eng::GameObject* player = engine().findWithTag("Player"))
    mUserCharacter = player->addComponent<TestUserCharacter>();
}

}  // namespace game
