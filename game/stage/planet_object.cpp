/*
 * Watches for the character's clear line to pass a planet and then swaps the planet for a star
 * marker, adds the bonus and shows a number. StartSetAnchor drops the two flags of the previous
 * anchor, onTriggerStay notes the anchor's touch, and update waits for the line to be low and then
 * high before it calls DoClear. The object's tag carries the state: DoClear replaces DamageObject
 * with a star tag, which also keeps update from clearing the same planet twice.
 */
#include "game/stage/planet_object.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/life.h"
#include "game/score/combo_number_manager.h"
#include "game/score/star_counter.h"
#include "game/sound/sound_manager.h"
#include "game/stage/bg_controller.h"
#include "game/stage/gimmick_damage_object.h"
#include "game/swing/rope_hit_object.h"
#include "game/swing/user_character.h"

namespace game {

namespace {
void playSE(SoundManager::SE se) {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(se);
}

// Creates a hidden marker under the planet's parent. As a sibling it is out of reach when DoClear
// hides the planet's descendants. A missing template gives null, which the users of the markers
// check for.
eng::GameObject* makeMarker(eng::Engine& e, eng::GameObject* tmpl, eng::GameObject* parent) {
  if (!tmpl) return nullptr;
  eng::GameObject* o = e.instantiate(*tmpl, parent);
  o->setLocalPosition({0, 0, 0});
  o->setLocalScale({1, 1, 1});
  o->setActive(false);
  return o;
}
}  // namespace

// The background controller holds the scene's marker templates; a scene without one loads them itself.
eng::GameObject* PlanetObject::StarPrefab(eng::Engine& e) {
  if (const BGController* bg = BGController::InstanceOrNull())
    if (eng::GameObject* t = bg->mStarObjectPrefab.get()) return t;
  return e.resources().loadTemplate("prefab/common/ClearStar");
}
eng::GameObject* PlanetObject::RainbowPrefab(eng::Engine& e) {
  if (const BGController* bg = BGController::InstanceOrNull())
    if (eng::GameObject* t = bg->mRainbowObjectPrefab.get()) return t;
  return e.resources().loadTemplate("prefab/common/Rainbow");
}

// A planet at y 10 with scale 2 and DamageCollidHigh 3 has its line at 13. For a box this adds
// half the scaled height, for a circle half the scaled radius, so a circle's line lies inside it.
float PlanetObject::GetClearPosY() const {
  return gameObject().position().y + gameObject().localScale().y * DamageCollidHigh * 0.5f;
}

// The count is the number of stars before this clear, so 0 is a clear outside a combo and 4 or
// more share the last sound.
void PlanetObject::ComboSE(int count) {
  switch (count) {
    case 0: playSE(SoundManager::SE::CLEAR_PLANET); break;
    case 1: playSE(SoundManager::SE::COMBO_01); break;
    case 2: playSE(SoundManager::SE::COMBO_02); break;
    case 3: playSE(SoundManager::SE::COMBO_03); break;
    default: playSE(SoundManager::SE::COMBO_04); break;
  }
}

void PlanetObject::RefreshRainbowFlag() {
  const eng::GameObject* star = ClearStarObject.get();
  IsChangeRainbowThisLoop = misHitAnchor && star && star->activeSelf();
}

void PlanetObject::onStart() {
  DamageBase::onStart();  // set-up and the event subscription (StartSetAnchor among them)
  eng::Engine& e = engine();
  eng::GameObject* parent = gameObject().parent();
  ClearStarObject = makeMarker(e, StarPrefab(e), parent);
  RainbowStarObject = makeMarker(e, RainbowPrefab(e), parent);
  if (auto* c = gameObject().getComponent<eng::CircleCollider2D>()) {
    DamageCollidHigh = c->radius;
    Coll = c;
  } else if (auto* b = gameObject().getComponent<eng::BoxCollider2D>()) {
    DamageCollidHigh = b->size.y;
    Coll = b;
  }
  RefreshRainbowFlag();
}

void PlanetObject::StartSetAnchor(GameEventArgs*) {
  if (misHitAnchor) misHitAnchor = false;
  misCharaBottomStart = false;
  RefreshRainbowFlag();
}

void PlanetObject::onTriggerStay(eng::Collider2D& other) {
  // Stay events can repeat while the colliders overlap; returning here keeps the lock-on sound to
  // one per anchor.
  if (misHitAnchor) return;
  const std::string& mine = gameObject().tag();
  if (other.gameObject().tag() != "Anchor") return;
  if (mine == "DamageObject") {
    playSE(SoundManager::SE::LOCKON_PLANET);
    misHitAnchor = true;
  } else if (mine == "ClearStar") {
    misHitAnchor = true;
  }
  RefreshRainbowFlag();
}

void PlanetObject::update() {
  DamageBase::update();
  if (gameObject().tag() == "DamageObject") {
    if (const UserCharacter* chara = UserCharacter::InstanceOrNull()) {
      const float a = GetClearPosY();
      const float b = chara->StarClearPosY();
      // Arming and clearing take separate updates. With the planet's line at 13, a character line
      // of 12 arms it and a later 13.5 clears it, whereas one that starts at 14 has to drop to 13
      // or lower first.
      if (!misCharaBottomStart) {
        if (b <= a) misCharaBottomStart = true;
      } else if (a < b && chara->isUpSwing && misHitAnchor && Life::Count() >= 1) {
        DoClear();
      }
    }
  }
  DestroyRootBelowAnchor(gameObject());
}

void PlanetObject::DoClear() {
  eng::Engine& e = engine();
  eng::GameObject& body = gameObject();
  // Every active descendant goes; the body itself stays so its frame tick and removal keep running.
  std::function<void(eng::GameObject&)> hide = [&](eng::GameObject& o) {
    for (eng::GameObject* ch : o.children()) {
      if (ch->activeSelf()) ch->setActive(false);
      hide(*ch);
    }
  };
  hide(body);
  // Copying local positions works because the markers were created under the planet's own parent.
  // It happens here since the planet may have been moved after onStart.
  if (eng::GameObject* s = ClearStarObject.get()) s->setLocalPosition(body.localPosition());
  if (eng::GameObject* s = RainbowStarObject.get()) s->setLocalPosition(body.localPosition());
  if (eng::Collider2D* c = Coll.get()) c->setEnabled(false);

  StarCounter* stars = StarCounter::InstanceOrNull();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  // Read before Add below, so n leaves out the star of this clear.
  const int n = stars ? stars->ThisLoopgetCount : 0;
  ComboSE(n);
  std::int64_t starBonus = 1;
  if (n >= 1) {
    body.setTag("RainbowStar");
    if (eng::GameObject* s = ClearStarObject.get()) s->setActive(false);
    if (eng::GameObject* s = RainbowStarObject.get()) s->setActive(true);
    // With a ComboBonus of 2 and two earlier stars this gives 2 * 3 = 6; without settings the
    // factor is 1 and the result 3.
    starBonus = std::int64_t(gs ? gs->ComboBonus() : 1) * std::int64_t(n + 1);
  } else {
    if (eng::GameObject* s = RainbowStarObject.get()) s->setActive(false);
    if (eng::GameObject* s = ClearStarObject.get()) s->setActive(true);
    body.setTag("ClearStar");
  }
  // misHitAnchor is still set, so a plain clear with its marker showing raises the flag at once,
  // while a combo clear, whose plain marker is hidden, lowers it.
  RefreshRainbowFlag();
  // Clear is virtual and an override may remove this planet. The weak reference notices that, and
  // the rest, the star bonus included, is then skipped before a member is touched.
  eng::Ref<PlanetObject> self(this);
  Clear(starBonus);
  if (!self) return;
  const std::int64_t before = stars ? stars->Count : 0;
  if (RopeHitObject* rope = RopeHitObject::InstanceOrNull()) rope->ClearPlanet(&body);
  const eng::Vec3 pos = body.position();
  if (eng::GameObject* fx = e.resources().loadTemplate("Effect/Clear_Effect")) e.instantiate(*fx, pos);
  if (!stars) return;
  stars->Add(starBonus, kCounterMax);
  if (gs && stars->CountThisLife >= gs->BGMChangeStarCount())
    if (SoundManager* s = SoundManager::Instance()) s->ChangeTimePlayBGM(SoundManager::BGM::MAINNEXT, true);

  const int count = int(stars->Count);
  const SaveData* save = SaveData::InstanceOrNull();
  const std::int64_t high = save ? save->HighScore() : 0;
  ComboNumberManager* pop = ComboNumberManager::InstanceOrNull();
  if (!pop) return;
  if (starBonus < 2) {
    if (count <= high) pop->TotalComboCountDisp(count, pos);
    else pop->HighScoreDisp(count, pos);
  } else if (count <= high || before > high) {
    // In a combo the high score display takes over only when this clear crosses the record. With a
    // stored 10, going from 9 to 13 shows the high score; going on from 13 to 17 shows the combo
    // again while the stored value is still 10.
    pop->ComboCountDisp(n + 1, int(starBonus), pos);
  } else {
    pop->HighScoreDisp(count, pos);
  }
}

}  // namespace game
