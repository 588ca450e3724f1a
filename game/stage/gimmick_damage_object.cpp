/*
 * Removes a damaging gimmick through its parent once it is too far below the anchor, after the
 * base class update.
 */
#include "game/stage/gimmick_damage_object.h"

#include "engine/core/engine.h"
#include "game/data/gamesetting.h"
#include "game/swing/player_anchor.h"

namespace game {

void DestroyRootBelowAnchor(eng::GameObject& o) {
  const PlayerAnchor* anchor = PlayerAnchor::InstanceOrNull();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!anchor || !gs) return;
  // With the anchor at 50 and a distance of 20, the limit is 30; an object without a parent stays.
  if (o.position().y < anchor->Position().y - gs->DestroyPlanetPosY())
    if (eng::GameObject* parent = o.parent()) o.engine().destroy(parent);
}

void GimmickDamageObject::update() {
  DamageBase::update();
  DestroyRootBelowAnchor(gameObject());
}

}  // namespace game
