/*
 * Runs a field coin from start to removal: it may switch off its parent's collider at the start,
 * pays one coin on the first contact, and goes unpaid once far below the anchor. Either way the
 * coin's own object is destroyed, not its parent.
 */
#include "game/stage/coin_object.h"

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "game/data/gamesetting.h"
#include "game/score/coin_counter.h"
#include "game/sound/sound_manager.h"
#include "game/swing/player_anchor.h"

namespace game {

void CoinObject::onStart() {
  ObjectBaseCore::onStart();
  if (eng::GameObject* parent = gameObject().parent()) {
    RootCollider = parent->getComponent<eng::Collider2D>();
    if (eng::Collider2D* c = RootCollider.get(); c && parent->tag() != "DamageObject") c->setEnabled(false);
  }
}

void CoinObject::update() {
  const PlayerAnchor* anchor = PlayerAnchor::InstanceOrNull();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  // With the anchor at height 50 and a distance of 20, a coin below 30 goes; without anchor or
  // settings it stays.
  if (anchor && gs && Position().y < anchor->Position().y - gs->DestroyPlanetPosY()) engine().destroy(&gameObject());
  eng::Vec3 r = gameObject().euler();
  // Undoes a turn about z so the coin stays upright.
  if (r.z != 0) gameObject().setEuler({r.x, r.y, 0});
}

void CoinObject::onContactBegin(const eng::Collision2D&) {
  // One step can report several contacts before the removal at the end of the frame: pay once.
  if (mCollected) return;
  mCollected = true;
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (CoinCounter* coins = CoinCounter::InstanceOrNull()) coins->Add(1, gs ? gs->MaxCoin() : kCounterMax);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SoundManager::SE::GET_COIN);
  eng::Engine& e = engine();
  if (eng::GameObject* fx = e.resources().loadTemplate("Effect/Coinget_Effect")) e.instantiate(*fx, Position());
  e.destroy(&gameObject());
}

}  // namespace game
