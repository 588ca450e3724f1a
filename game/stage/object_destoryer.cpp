/*
 * Compares local heights in update: with the character at 500 the object goes below 200; without
 * her it stays.
 */
#include "game/stage/object_destoryer.h"

#include "engine/core/engine.h"

namespace game {

void ObjectDestoryer::onStart() { mPlayerCharacter = engine().find("PlayerChara"); }

void ObjectDestoryer::update() {
  eng::GameObject* p = mPlayerCharacter.get();
  if (p && gameObject().localPosition().y - p->localPosition().y < -300.f) engine().destroy(&gameObject());
}

}  // namespace game
