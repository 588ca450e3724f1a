/*
 * Draws the rope between the anchor and the character. The anchor events lead to UpdateGeometry,
 * which reads both positions, places the line and the trail and shows them; EndAnchor hides them
 * again. The trail's time works as a second switch: cutting it removes the swept band, and
 * mDefaultTrailTime brings it back, so onStart has to store that value first. CheckChangeTexture
 * records the rotation in isLeft, and ChangeHitRope relies on it to pick the matching hit look.
 */
#include "game/swing/rope.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/line_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/core/common.h"
#include "game/swing/my_class_factory.h"
#include "game/swing/player_anchor.h"
#include "game/swing/swing_order.h"
#include "game/swing/user_character.h"

namespace game {

namespace {
constexpr float kHiddenTrailTime = 0.01f;  // short enough that the old band is gone at once
}

void Rope::onStart() {
  // Subscribes after the character, so the reset steps of a touch see the anchor it has just set.
  startTask(SubscribeAfterCharacter(*this), "Subscribe");
  isLeft = false;
  mLine = gameObject().getComponentInChildren<eng::LineRenderer>(true);
  mTrail = gameObject().getComponentInChildren<eng::TrailRenderer>(true);
  Show(false);
  // The scene's own values are stored before a handler overwrites the time or the texture; without
  // a trail the default time stays 0.
  if (eng::TrailRenderer* t = mTrail.get()) {
    mDefaultTrailTime = t->time;
    mLeftTexture = t->texture;
  }
  if (eng::LineRenderer* l = mLine.get()) mLeftRopeTexture = l->texture;
  mRightTexture = "texture/Effect_Circle_02";
  mRightRopeTexture = "texture/rope_02";
  mHitLeftRopeTexture = "texture/rope_03";
  mHitRightRopeTexture = "texture/rope_04";
}

void Rope::remapRefs(const eng::CloneMap& map) {
  map.fix(mLine);
  map.fix(mTrail);
}

// Show switches line and trail together, so the line answers for both; a rope without a line
// counts as hidden.
bool Rope::IsShown() const {
  const eng::LineRenderer* l = mLine.get();
  return l && l->enabled();
}

void Rope::Show(bool on) {
  if (eng::LineRenderer* l = mLine.get()) l->setEnabled(on);
  if (eng::TrailRenderer* t = mTrail.get()) t->setEnabled(on);
}

void Rope::UpdateGeometry(bool evenBand) {
  PlayerAnchor* anchor = PlayerAnchor::InstanceOrNull();
  // Leaves the last drawn state as it is; hiding is left to EndAnchor.
  if (!anchor || !anchor->IsActiveOblect()) return;
  MyClassFactory* factory = MyClassFactory::InstanceOrNull();
  UserCharacter* chara = factory ? factory->UserCharacter() : nullptr;
  if (!chara) chara = UserCharacter::InstanceOrNull();
  if (!chara) return;
  const eng::Vec3 a = anchor->Position(), c = chara->Position();
  if (eng::LineRenderer* l = mLine.get()) {
    if (l->positionCount() != 2) l->setPositionCount(2);
    l->setPosition(0, a);
    l->setPosition(1, c);
  }
  if (eng::TrailRenderer* t = mTrail.get()) {
    t->gameObject().setPosition({(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f, a.z + c.z});
    // The trail is as wide as the rope is long: anchor (0, 3) and character (4, 0) give midpoint
    // (2, 1.5) and width 5.
    t->startWidth = std::hypot(a.x - c.x, a.y - c.y);
    if (evenBand) t->endWidth = t->startWidth;
  }
  // Comes last, so the rope is not shown before both ends are placed.
  Show(true);
}

void Rope::SettingAnchor(GameEventArgs*) { UpdateGeometry(false); }
void Rope::WaitSettingAnchor(GameEventArgs*) { UpdateGeometry(false); }
void Rope::ScreenTouchRelease(GameEventArgs*) { UpdateGeometry(true); }

void Rope::EndAnchor(GameEventArgs*) { Show(false); }

void Rope::StartSetAnchor(GameEventArgs*) {
  if (IsShown()) startTask(TrailReset(), "TrailReset");
}

void Rope::ScreenTouchStart(GameEventArgs*) {
  PlayerAnchor* anchor = PlayerAnchor::InstanceOrNull();
  if (!anchor || !anchor->IsActiveOblect()) return;
  isHitWall = false;
  if (eng::TrailRenderer* t = mTrail.get()) t->time = mDefaultTrailTime;
}

void Rope::HitWallEnter(GameEventArgs*) {
  if (eng::TrailRenderer* t = mTrail.get()) t->time = kHiddenTrailTime;
  // Tells a TrailReset that is still waiting not to bring the band back; ScreenTouchStart clears
  // it.
  isHitWall = true;
}

void Rope::HitWallExit(GameEventArgs*) {
  if (eng::TrailRenderer* t = mTrail.get()) t->time = mDefaultTrailTime;
}

eng::Task Rope::TrailReset() {
  // May run on the character's object while this one is hidden: hold only a reference across the wait.
  eng::Ref<Rope> self(this);
  if (eng::TrailRenderer* t = mTrail.get()) t->time = kHiddenTrailTime;
  if (DispWaitTime > 0) co_await eng::WaitSeconds{DispWaitTime};
  Rope* r = self.get();
  // Tested after the wait, because the rope may have gone or met a wall in the meantime.
  if (!r || r->isHitWall) co_return;
  if (eng::TrailRenderer* t = r->mTrail.get()) t->time = r->mDefaultTrailTime;
}

void Rope::TrailDontDispThisFrame() {
  // Nothing here restores the time: the band stays away until TrailDisp or one of the handlers
  // sets the default again.
  if (eng::TrailRenderer* t = mTrail.get()) t->time = kHiddenTrailTime;
}

void Rope::TrailDisp() {
  if (eng::TrailRenderer* t = mTrail.get()) t->time = mDefaultTrailTime;
}

void Rope::CheckChangeTexture(float kaku) {
  eng::TrailRenderer* t = mTrail.get();
  eng::LineRenderer* l = mLine.get();
  // An exact comparison, so callers must pass the constant itself and not a recomputed angle;
  // other values count as left.
  if (kaku != Common::PIHALF) {
    isLeft = true;
    if (t) t->texture = mLeftTexture;
    if (l) l->texture = mLeftRopeTexture;
    ChangeColor(true, false);
  } else {
    isLeft = false;
    if (t) t->texture = mRightTexture;
    if (l) l->texture = mRightRopeTexture;
    ChangeColor(false, false);
  }
}

void Rope::ChangeColor(bool isReverse, bool ishit) {
  eng::LineRenderer* l = mLine.get();
  if (!l) return;
  if (isReverse) {
    l->startColor = ishit ? LeftHitColor : kYellow;
    l->endColor = ishit ? LeftHitColor : kGreen;
  } else {
    l->startColor = ishit ? RightHitColor : kYellow;
    l->endColor = ishit ? RightHitColor : kRed;
  }
}

void Rope::ChangeHitRope(bool ishit) {
  ChangeColor(isLeft, ishit);
  eng::LineRenderer* l = mLine.get();
  if (!l) return;
  // The line alone changes; the trail keeps its texture.
  if (ishit) l->texture = isLeft ? mHitLeftRopeTexture : mHitRightRopeTexture;
  else l->texture = isLeft ? mLeftRopeTexture : mRightRopeTexture;
}

}  // namespace game
