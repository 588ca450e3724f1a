/*
 * Delays a rope piece's event subscription, frame by frame, until the character has started, and
 * drops it if the piece has gone.
 */
#include "game/swing/swing_order.h"

#include "game/swing/user_character.h"

namespace game {

eng::Task SubscribeAfterCharacter(ObjectBaseCore& self) {
  eng::Ref<ObjectBaseCore> me(&self);
  for (;;) {
    UserCharacter* chara = UserCharacter::InstanceOrNull();
    if (!chara || chara->started()) break;
    co_await eng::NextFrame{};
  }
  if (ObjectBaseCore* o = me.get()) o->EventSet();
}

}  // namespace game
