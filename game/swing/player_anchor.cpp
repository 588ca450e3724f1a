/*
 * Shows an anchor and a guide that turns and scales to match the line from the character to the
 * anchor. StartSetAnchor places and shows them, AddForce shifts them vertically and EndSetAnchor
 * hides them. setAnchorLeftorRight picks the sprites and the angle offset that update adds on
 * unpaused frames.
 */
#include "game/swing/player_anchor.h"

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "game/core/common.h"
#include "game/core/play_pause.h"
#include "game/swing/my_class_factory.h"
#include "game/swing/user_character.h"

namespace game {

void PlayerAnchor::onSingletonCreate() {
  IsActiveOblect(false);
  // A child not found by name leaves its references empty, so the later methods test them before
  // use.
  for (eng::GameObject* c : gameObject().children()) {
    if (c->name() == "Anchor") {
      anchor = c;
      spriteAnchor = c->getComponent<eng::SpriteRenderer>();
    } else if (c->name() == "Effect_Gide") {
      efect = c;
      spriteR = c->getComponent<eng::SpriteRenderer>();
    }
  }
}

void PlayerAnchor::remapRefs(const eng::CloneMap& map) {
  map.fix(anchor);
  map.fix(efect);
  map.fix(spriteR);
  map.fix(spriteAnchor);
}

void PlayerAnchor::StartSetAnchor(eng::Vec3 pos) {
  Position(pos);
  IsActiveOblect(true);
}

void PlayerAnchor::EndSetAnchor() { IsActiveOblect(false); }

void PlayerAnchor::setAnchorLeftorRight(bool isLeft) {
  if (isLeft) {
    if (spriteAnchor) spriteAnchor->sprite = LeftAnchorSprite;
    if (spriteR) spriteR->sprite = LeftSprite;
    offsetDir = OffsetDir;
  } else {
    if (spriteAnchor) spriteAnchor->sprite = RightAnchorSprite;
    if (spriteR) spriteR->sprite = RightSprite;
    // The left offset mirrored about the vertical axis: an OffsetDir of 30 gives -210, the same
    // heading as 150.
    offsetDir = -180.f - OffsetDir;
  }
}

void PlayerAnchor::AddForce(float f) {
  eng::Vec3 p = Position();
  p.y += f;
  Position(p);
}

void PlayerAnchor::update() {
  if (PlayPause::Paused()) return;
  MyClassFactory* factory = MyClassFactory::InstanceOrNull();
  UserCharacter* chara = factory ? factory->UserCharacter() : nullptr;
  eng::GameObject* guide = efect.get();
  if (!chara || !guide) return;
  const eng::Vec3 a = Position(), c = chara->Position();
  const eng::Vec2 d2{a.x - c.x, a.y - c.y};
  const float d = d2.length();
  const float r = std::atan2(d2.y, d2.x);
  const eng::Vec3 e = guide->localEuler();
  guide->setLocalEuler({e.x, e.y, float(Common::rot2Dir(r) + offsetDir)});
  const eng::Vec3 s = guide->localScale();
  // Grows with the distance: at d = 4 and OffsetScale 0.5, x and y both become 2.
  guide->setLocalScale({d * OffsetScale, d * OffsetScale, s.z});
}

}  // namespace game
