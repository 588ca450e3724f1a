/*
 * Keeps a trigger box on the rope and remembers which planets it overlaps. SettingAnchor takes
 * position and length from the rope's trail, while the swinging character sets the box's rotation.
 * Trigger contacts fill and empty HitList; the rope gets its hit look when a planet is added and
 * loses it when the last one leaves. A new anchor empties the list and switches the box off until
 * update has counted the pause down.
 */
#include "game/swing/rope_hit_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/trail_renderer.h"
#include "game/swing/player_anchor.h"
#include "game/swing/rope.h"
#include "game/swing/stage_link.h"
#include "game/swing/swing_order.h"
#include "game/swing/user_character.h"

namespace game {

namespace {
bool AnchorShown() {
  PlayerAnchor* a = PlayerAnchor::InstanceOrNull();
  return a && a->IsActiveOblect();
}
}  // namespace

void RopeHitObject::onStart() {
  startTask(SubscribeAfterCharacter(*this), "Subscribe");
  mboxCollider = gameObject().getComponent<eng::BoxCollider2D>();
}

void RopeHitObject::remapRefs(const eng::CloneMap& map) {
  map.fix(mTrail);
  map.fix(mboxCollider);
  for (auto& r : HitList) map.fix(r);
}

bool RopeHitObject::InHitList(const eng::GameObject* o) const {
  return std::any_of(HitList.begin(), HitList.end(), [o](const eng::Ref<eng::GameObject>& r) { return r.get() == o; });
}

void RopeHitObject::RemoveFromList(const eng::GameObject* o) {
  if (!InHitList(o)) return;
  std::erase_if(HitList, [o](const eng::Ref<eng::GameObject>& r) { return r.get() == o; });
  // With two planets listed, the first to leave changes nothing; the second restores the normal
  // look.
  if (HitList.empty()) {
    if (Rope* r = Rope::InstanceOrNull()) r->ChangeHitRope(false);
    eng::log::info("ropec");
  }
}

void RopeHitObject::StartSetAnchor(GameEventArgs*) {
  if (!AnchorShown()) return;
  // About three frames at 60 per second, during which the box at its old place reports no planets
  // for the new rope.
  mColliderDenableTime = 0.05f;
  if (eng::BoxCollider2D* b = mboxCollider.get()) b->setEnabled(false);
  HitList.clear();
  if (Rope* r = Rope::InstanceOrNull()) r->ChangeHitRope(false);
}

void RopeHitObject::SettingAnchor(GameEventArgs*) {
  if (!AnchorShown()) return;
  Rope* rope = Rope::InstanceOrNull();
  mTrail = rope ? rope->Trail() : nullptr;
  eng::TrailRenderer* t = mTrail.get();
  if (!t) return;
  Position(t->gameObject().position());
  // The box's y axis lies along the rope, so y takes the length and x keeps its thickness.
  if (eng::BoxCollider2D* b = mboxCollider.get()) b->size = {b->size.x, t->startWidth};
}

void RopeHitObject::Damage(GameEventArgs*) {
  if (Rope* r = Rope::InstanceOrNull()) r->ChangeHitRope(false);
}

void RopeHitObject::update() {
  eng::BoxCollider2D* b = mboxCollider.get();
  if (!b || b->enabled()) return;
  if (Rope* r = Rope::InstanceOrNull()) r->ChangeHitRope(false);
  mColliderDenableTime -= float(engine().time().deltaTime);
  if (mColliderDenableTime <= 0) b->setEnabled(true);
}

void RopeHitObject::onTriggerStay(eng::Collider2D& other) {
  eng::GameObject* o = &other.gameObject();
  if (o->tag() != "DamageObject" || o->name() == "Fireball") return;
  float clearY = 0;
  if (!PlanetClearPosY(o, clearY)) return;
  UserCharacter* chara = UserCharacter::InstanceOrNull();
  // Tested on every stay, so a planet skipped while she is above it is still added once she sinks
  // to its top or lower: with a top at 3, 3.5 is skipped and 2.8 is added.
  if (chara && chara->StarClearPosY() > clearY) return;  // she is already above the planet's top
  if (InHitList(o)) return;
  HitList.emplace_back(o);
  if (Rope* r = Rope::InstanceOrNull()) r->ChangeHitRope(true);
  eng::log::info("ChangeHitRope");
}

void RopeHitObject::onTriggerEnd(eng::Collider2D& other) {
  eng::GameObject* o = &other.gameObject();
  if (o->tag() != "DamageObject" || o->name() == "Fireball") return;
  // Planets that were never listed are ignored there.
  RemoveFromList(o);
}

void RopeHitObject::ClearPlanet(eng::GameObject* collision) { RemoveFromList(collision); }

}  // namespace game
