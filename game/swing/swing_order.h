#pragma once
// Subscription order of the rope pieces relative to the character.
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

// Subscribes `self` to the game events once the character has subscribed (at once when there is no
// character, or it already has). The character is added by MyClassFactory at its first frame and subscribes a
// frame later; the rope, the sweep and the marker guide must react to a touch after the character has anchored.
eng::Task SubscribeAfterCharacter(ObjectBaseCore& self);

}  // namespace game
