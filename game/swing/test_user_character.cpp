/*
 * Turns touches into a swing. A touch sends StartSetAnchor, whose handler places the anchor, sets
 * the joint length and picks the rotation offset mStartCalcPI; each SettingAnchor event then runs
 * UseingAnchor, which sets a velocity at right angles to the rope. mStartCalcPI and mBeforeDegree
 * carry the rotation from one tick to the next. Contacts send damage and wall events and push the
 * character back into the field. GameOver stores EndpointPos, which ContinueSetUp needs to put her
 * back, and ContinueReStart starts the timed states after it.
 */
#include "game/swing/test_user_character.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/common.h"
#include "game/core/damage_base.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/input/user_controller.h"
#include "game/life/life.h"
#include "game/score/counters.h"
#include "game/sound/sound_manager.h"
#include "game/swing/player_anchor.h"
#include "game/swing/rope.h"
#include "game/swing/rope_hit_object.h"
#include "game/swing/stage_link.h"

namespace game {

namespace {

// The field the character may not leave (world units): the walls stand just outside.
constexpr float kFieldHalfWidth = 6.23f;
constexpr float kFieldBottom = -10.9f;

const Gamesetting& settings() {
  // A static object, so the returned reference stays valid when there is no settings singleton.
  static const Gamesetting defaults;
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  return gs ? *gs : defaults;
}

float dist2D(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Direction (radians) from `from` to `to`.
float dirTo(eng::Vec3 from, eng::Vec3 to) { return std::atan2(to.y - from.y, to.x - from.x); }

bool nameHasMeteorOrFire(const std::string& n) {
  return n.find("Meteor") != std::string::npos || n.find("Fire") != std::string::npos;
}

// A hit counts nothing while the scene's character is invincible after a continue.
bool heroInvincible() {
  // The cast gives null for a missing character and for one of another type; both count as not
  // invincible.
  const auto* chara = dynamic_cast<const TestUserCharacter*>(UserCharacter::InstanceOrNull());
  return chara && chara->IsInvincible;
}

}  // namespace

// A plain function that looks the character up at each call is installed, so the answer is not
// tied to this instance.
TestUserCharacter::TestUserCharacter() { Life::InstallHeroInvincible(&heroInvincible); }

void TestUserCharacter::onSingletonCreate() {
  UserCharacter::onSingletonCreate();
  mDistanceJoint = gameObject().getComponent<eng::DistanceJoint2D>();
  mAnimator = gameObject().getComponentInChildren<eng::Animator>(true);
  // The default copy shares this pointer with its source; a new record keeps the two from writing
  // to the same DamageObject.
  mDamageEventArg = std::make_shared<DamageEventArgs>();
  isUpSwing = false;
  SwingTime = SwingOneLoopTime = 0;
  IsStop = false;
  IsReStart = false;
  mModelTransform = gameObject().findDeep("chara01_mot");
}

void TestUserCharacter::remapRefs(const eng::CloneMap& map) {
  UserCharacter::remapRefs(map);
  map.fix(mDistanceJoint);
  map.fix(mAnimator);
  map.fix(mModelTransform);
}

eng::BoxCollider2D* TestUserCharacter::BoxCollider() const { return gameObject().getComponent<eng::BoxCollider2D>(); }

void TestUserCharacter::PlayTrigger(const char* set, const char* reset) {
  eng::Animator* a = mAnimator.get();
  if (!a) return;
  // The opposite trigger is dropped first, so one still pending cannot fire after the new one.
  if (reset) a->resetTrigger(reset);
  if (set) a->setTrigger(set);
}

// ---- touches ----

void TestUserCharacter::ScreenTouchStart(GameEventArgs* e) {
  IsStop = false;
  mTouchingTime = settings().ShrinkRoopTouchingTime();
  EventManager::Send(GameEvent::StartSetAnchor, e);
  if (SoundManager* s = SoundManager::InstanceOrNull()) s->StartSetAnchor();
  if (SaveData* save = SaveData::InstanceOrNull()) save->NowLife(settings().InitLife());
}

void TestUserCharacter::ScreenTouching(GameEventArgs*) {
  // Counted before the event is sent, because UseingAnchor tests this time to decide whether the
  // rope shrinks.
  mTouchingTime -= float(engine().time().deltaTime);
  EventManager::Send(GameEvent::SettingAnchor, nullptr);
}

void TestUserCharacter::ScreenTouchRelease(GameEventArgs*) {
  IsStop = true;
  // Refilled before the event, so the last tick of the touch does not shorten the rope.
  mTouchingTime = settings().ShrinkRoopTouchingTime();
  EventManager::Send(GameEvent::SettingAnchor, nullptr);
}

void TestUserCharacter::StartSetAnchor(GameEventArgs* e) {
  eng::Vec3 pos{0, 0, 0};
  // An event without touch data leaves the anchor at the origin and skips the animation here.
  if (auto* t = dynamic_cast<ScreenTouchStartEventArgs*>(e)) {
    pos = {t->TouchWarldPos.x, t->TouchWarldPos.y, 0};
    if (eng::Animator* a = mAnimator.get()) a->play("Wait01", true);
    PlayTrigger("OnSwing", nullptr);
  }
  StartSetAnchor(pos, eng::Vec3{0, 0, 0});
}

// ---- anchoring ----

void TestUserCharacter::StartSetAnchor(eng::Vec3 pos, eng::Vec3 touchPos) {
  (void)touchPos;
  const Gamesetting& gs = settings();
  if (StarCounter* sc = StarCounter::InstanceOrNull()) sc->ThisLoopEnd();
  PlayerAnchor* anchor = PlayerAnchor::Instance();
  if (anchor) anchor->StartSetAnchor(pos);
  eng::Rigidbody2D* rb = ObjectRigidbody2D();
  if (rb) rb->gravityScale = gs.UseAnchorGravityScale();

  eng::Rigidbody2D* ancBody = anchor ? anchor->ObjectRigidbody2D() : nullptr;
  eng::DistanceJoint2D* joint = mDistanceJoint.get();
  if (ancBody && joint) {
    joint->connectedBody = ancBody;
    float d = dist2D(Position(), pos);
    // A touch right on the character would give length 0; with a minimum above zero, the division
    // by d below stays finite.
    if (d < gs.AnchorDistMin()) d = gs.AnchorDistMin();
    joint->setDistance(d);
    if (gs.isSwingOneLoop()) {
      const float v = GetRotSpeed(d);
      // Must come before the assignment below: a time of zero marks the first anchor, and the loop
      // task is started just then.
      if (SwingOneLoopTime <= 0) startTask(SwingOneLoop(), "SwingOneLoop");
      // v / d is the angular speed in radians per second, and 360 / 60 = 6 stands in for a full
      // turn of 2 pi. Speed 10 at length 5 gives 2 rad/s and 3 s, against 3.14 s exactly.
      SwingTime = SwingOneLoopTime = 360.f / (v / d) / 60.f;
    }
  } else {
    eng::log::info("AncRigidbody not found.");
  }

  const eng::Vec3 ancPos = anchor ? anchor->Position() : pos;
  // Kept because mStartCalcPI is overwritten below; comparing the two shows whether this anchor
  // reverses the rotation.
  const float oldC = mStartCalcPI;
  mBeforeDegree = dirTo(Position(), ancPos) + oldC;

  float c = CalcStartAnchorRotPI(ancPos, gs.RealRotation());
  c = CheckTouchPos(pos, c);
  mStartCalcPI = c;

  if (Rope* r = Rope::InstanceOrNull()) r->CheckChangeTexture(c);

  if (eng::Animator* a = mAnimator.get()) a->play("Wait01", true);
  // Equality is reliable here because offsets are picked from constants, not measured.
  if (c == oldC) PlayTrigger("OnSwing", "OnReverse");
  else PlayTrigger("OnReverse", "OnSwing");

  const bool clockwise = c == Common::PIHALF;
  if (eng::GameObject* model = mModelTransform.get())
    model->setLocalEuler({0, clockwise ? gs.CharacterVecRight() : gs.CharacterVecLeft(), 0});
  if (anchor) anchor->setAnchorLeftorRight(clockwise);
}

float TestUserCharacter::CalcStartAnchorRotPI(eng::Vec3 AnchorPos) {
  return CalcStartAnchorRotPI(AnchorPos, settings().RealRotation());
}

float TestUserCharacter::CalcStartAnchorRotPI(eng::Vec3 AnchorPos, bool isReal) const {
  const Gamesetting& gs = settings();
  const eng::Vec3 me = Position();
  const float a = Common::Atan2(AnchorPos.y - me.y, AnchorPos.x - me.x);
  const eng::Rigidbody2D* rb = ObjectRigidbody2D();
  const float vy = rb ? rb->velocity().y : 0.f;
  // Angles at or below 90 degrees, or at or above 270, put the anchor on the right; straight above
  // and straight below count as right too.
  const bool right = a <= Common::PIHALF || a >= Common::PIADDPIHALF;
  // Offsets added to the direction towards the anchor. Hanging below it, that direction is 90
  // degrees; cw makes it 180, so she moves left, which is clockwise.
  const float ccw = -Common::PIHALF, cw = Common::PIHALF;
  float r;
  if (right) {
    // With RealRotation the vertical speed decides. Otherwise CheckUpDownRotation makes her pass
    // under an anchor that is above her and over one that is below: at 0.5 rad, ccw gives -1.07,
    // down and to the right. With neither, the side alone decides.
    if (isReal) r = vy > 0 ? ccw : cw;
    else if (gs.CheckUpDownRotation()) r = a < Common::PIHALF ? ccw : cw;
    else r = ccw;
  } else {
    if (isReal) r = vy < 0 ? ccw : cw;
    else if (gs.CheckUpDownRotation()) r = a > Common::PI ? ccw : cw;
    else r = cw;
  }
  // Half a turn reverses the direction. From cw this gives 3 pi / 2, which points the same way as
  // ccw and, being unequal to PIHALF, is treated as counter-clockwise by the comparisons
  // elsewhere.
  if (!isReal && gs.ReverseRotation()) r += Common::PI;
  return r;
}

float TestUserCharacter::GetRotSpeed(float dist) const {
  const Gamesetting& gs = settings();
  float v = gs.RotationSpeedMax();
  const float dmax = gs.AnchorDistMax();
  // The inner terms cancel to dist, so speed grows in proportion to length: with maximum 12 and
  // AnchorDistMax 6, length 3 gives 6. The minimum is applied afterwards and may raise that.
  if (dist < dmax) v = gs.RotationSpeedMax() * (dmax - (dmax - dist)) / dmax;
  if (v < gs.RotationSpeedMin()) v = gs.RotationSpeedMin();
  return v;
}

// ---- the swing tick ----

void TestUserCharacter::SettingAnchor(GameEventArgs*) { UseingAnchor(); }

void TestUserCharacter::UseingAnchor() {
  PlayerAnchor* anchor = PlayerAnchor::InstanceOrNull();
  if (!anchor || !anchor->IsActiveOblect()) return;
  const Gamesetting& gs = settings();
  eng::DistanceJoint2D* joint = mDistanceJoint.get();

  if (mTouchingTime <= 0) {
    // Repeated on each tick of the shrinking, so the changing length leaves no swept band.
    if (Rope* r = Rope::InstanceOrNull()) r->TrailDontDispThisFrame();
    if (eng::Rigidbody2D* ancBody = anchor->ObjectRigidbody2D(); ancBody && joint) {
      joint->connectedBody = ancBody;
      // Per tick on purpose: the shrink assumes the fixed 60 frames per second.
      float d = joint->distance - gs.ShrinkRoopSpeed();
      if (d < gs.AnchorDistMin()) d = gs.AnchorDistMin();
      joint->setDistance(d);
    }
  }

  eng::Rigidbody2D* rb = ObjectRigidbody2D();
  if (rb) rb->gravityScale = gs.UseAnchorGravityScale();

  const float angle = dirTo(Position(), anchor->Position()) + mStartCalcPI;
  // Turned to the direction of motion, the sweep box has its y axis along the rope, as
  // RopeHitObject expects when it sizes the box.
  if (RopeHitObject* hit = RopeHitObject::InstanceOrNull())
    hit->gameObject().setLocalEuler({0, 0, float(Common::rot2Dir(angle))});

  isUpSwing = false;
  float m, n;
  // Undoing the offset this way gives the direction from anchor to character, so each sine is her
  // height relative to the anchor per unit of rope. Going from 270 to 300 degrees raises it from
  // -1 to -0.87, an upward swing; equal heights do not count as one.
  if (mStartCalcPI == Common::PIHALF) {
    m = std::sin(mBeforeDegree + Common::PIHALF);
    n = std::sin(angle + Common::PIHALF);
  } else {
    m = std::sin(mBeforeDegree - Common::PIHALF);
    n = std::sin(angle - Common::PIHALF);
  }
  if (m < n) isUpSwing = true;
  // Stored after the comparison, which needs the previous tick's value.
  mBeforeDegree = angle;

  // Reads the joint after the shrink above, so the speed already fits the shortened rope.
  const float v = GetRotSpeed(joint ? joint->distance : gs.AnchorDistMin());
  if (rb) rb->setVelocity({v * std::cos(angle), v * std::sin(angle)});
}

void TestUserCharacter::WaitSettingAnchor(GameEventArgs*) { WaitUseingAnchor(); }

void TestUserCharacter::WaitUseingAnchor() {
  PlayerAnchor* anchor = PlayerAnchor::InstanceOrNull();
  if (!anchor || !anchor->IsActiveOblect()) return;
  if (eng::Rigidbody2D* rb = ObjectRigidbody2D()) {
    // Gravity returns in steps per call: from 0 it takes about 75 calls to reach 3.
    if (rb->gravityScale < 3.f) rb->gravityScale = std::fmin(rb->gravityScale + 0.04f, 3.f);
    const eng::Vec2 v = rb->velocity();
    const float s = v.length();
    // Both parts are scaled alike, so the direction is kept: (6, 8) has length 10 and becomes
    // (4.2, 5.6).
    if (s > 7.f) rb->setVelocity({v.x / s * 7.f, v.y / s * 7.f});
  }
  // Renewed during the wait, so the next StartSetAnchor compares its choice with the current
  // flight and not with the last swing.
  mStartCalcPI = CalcStartAnchorRotPI(anchor->Position(), true);
}

// ---- one loop ----

eng::Task TestUserCharacter::SwingOneLoop() {
  // A second start ends here, so two loops never count SwingTime down at once.
  if (NowSwingOneLoop) co_return;
  NowSwingOneLoop = true;
  // Runs for the rest of the scene; it also counts while no anchor is set.
  for (;;) {
    SwingTime -= float(engine().time().deltaTime);
    co_await eng::NextFrame{};
    if (SwingTime <= 0) {
      // Reloaded whether or not a planet changes, so the next loop is timed from here; a new
      // anchor replaces both values.
      SwingTime = SwingOneLoopTime;
      if (AnyPlanetChangesRainbowThisLoop(engine())) {
        EventManager::Send(GameEvent::SwingOneLoop, nullptr);
        if (eng::Animator* a = mAnimator.get()) a->play("Wait01", true);
        PlayTrigger("OnSpin", nullptr);
      }
    }
  }
}

// ---- contacts ----

void TestUserCharacter::ClampToField() {
  eng::Vec3 p = Position();
  const eng::Vec3 before = p;
  if (p.x < -kFieldHalfWidth) p.x = -kFieldHalfWidth;
  else if (p.x > kFieldHalfWidth) p.x = kFieldHalfWidth;
  if (p.y < kFieldBottom) p.y = kFieldBottom;
  // Written only when a limit was crossed: x = 6.5 becomes 6.23, while a position inside the field
  // is left to the physics. There is no upper limit for y.
  if (p.x != before.x || p.y != before.y) Position(p);
}

void TestUserCharacter::onContactBegin(const eng::Collision2D& c) {
  eng::GameObject* other = c.gameObject.get();
  if (!other) return;
  if (other->tag() == "DamageObject") {
    // The record is reused for walls as well, so its object is set anew before each send.
    mDamageEventArg->DamageObject = DamageBaseOf(other);
    const bool meteor = nameHasMeteorOrFire(other->name());
    if (SoundManager* s = SoundManager::InstanceOrNull())
      s->PlaySE(meteor ? SoundManager::SE::METEOR_HIT : SoundManager::SE::OBJECT_HIT);
    if (eng::GameObject* fx = engine().resources().loadTemplate(meteor ? "Effect/Damage_Effect"
                                                                       : "Effect/Hit_Effect")) {
      // Without a contact point the effect appears at the character.
      const eng::Vec2 at = c.hasPoint ? c.point : eng::Vec2{Position().x, Position().y};
      engine().instantiate(*fx, eng::Vec3{at.x, at.y, 0});
    }
    EventManager::Send(GameEvent::Damage, mDamageEventArg.get());
  } else if (other->tag() == "Wall") {
    EventManager::Send(GameEvent::HitWallEnter, nullptr);
    ClampToField();
    if (settings().HitWallReleaseAnchor()) {
      eng::GameObject* parent = other->parent();
      // Null is stored too, so a wall without a record does not pass on the object of an earlier
      // hit.
      mDamageEventArg->DamageObject = parent ? DamageBaseOn(parent) : nullptr;
      EventManager::Send(GameEvent::EndAnchor, mDamageEventArg.get());
    }
  }
}

void TestUserCharacter::onContactStay(const eng::Collision2D& c) {
  eng::GameObject* other = c.gameObject.get();
  if (!other || other->tag() != "Wall") return;
  // Sent again on each stay, because a new touch clears the rope's wall flag and restores its
  // trail while she may still be at the wall.
  EventManager::Send(GameEvent::HitWallEnter, nullptr);
  ClampToField();
}

void TestUserCharacter::onContactEnd(const eng::Collision2D& c) {
  eng::GameObject* other = c.gameObject.get();
  if (!other || other->tag() != "Wall") return;
  EventManager::Send(GameEvent::HitWallEnter, nullptr);
  ClampToField();
  // Must follow the enter event above: the rope hides its trail on enter and restores it on exit,
  // so the reverse order would leave it hidden.
  EventManager::Send(GameEvent::HitWallExit, nullptr);
}

// ---- game over and continue ----

void TestUserCharacter::GameOver(GameEventArgs* e) {
  if (eng::Rigidbody2D* rb = ObjectRigidbody2D()) rb->gravityScale = settings().GravityScale();
  isUpSwing = false;
  // Stored now, before she falls on from here.
  EndpointPos = Position();
  if (eng::BoxCollider2D* box = BoxCollider()) box->setEnabled(false);
  // Meteor and fire names choose the fall, other damage the hit; an event without damage data sets
  // neither trigger.
  if (auto* d = dynamic_cast<DamageEventArgs*>(e)) {
    if (nameHasMeteorOrFire(DamageObjectName(d->DamageObject.get()))) PlayTrigger("OnFall", "OnHit");
    else PlayTrigger("OnHit", "OnFall");
  }
  EventManager::Send(GameEvent::EndAnchor, e);
}

void TestUserCharacter::ContinueSetUp() {
  isUpSwing = false;
  if (UserController* u = UserController::InstanceOrNull()) u->NotControl = false;
  Position(EndpointPos);
  // Undoes the switch-off in GameOver, after she has been moved back.
  if (eng::BoxCollider2D* box = BoxCollider()) box->setEnabled(true);
  if (eng::Animator* a = mAnimator.get()) {
    a->resetTrigger("OnFall");
    a->play("Wait01", true);
  }
  eng::Rigidbody2D* rb = ObjectRigidbody2D();
  // Zero gravity, with the velocity cleared below, holds her at the restart point until the next
  // anchor sets gravity again.
  if (rb) rb->gravityScale = 0;
  if (PlayerAnchor* anchor = PlayerAnchor::InstanceOrNull()) anchor->EndSetAnchor();
  if (rb) rb->setVelocity({0, 0});
}

void TestUserCharacter::ContinueReStart() {
  // Both flags are raised before their tasks start, so they hold from this call on; each task
  // lowers its own.
  IsInvincible = true;
  IsReStart = true;
  startTask(Invincible(), "Invincible");
  startTask(ReStart(), "ReStart");
}

eng::Task TestUserCharacter::Invincible() {
  eng::Ref<eng::SpriteRenderer> renderer = ModelRenderer();
  const Gamesetting& gs = settings();
  const float period = gs.InvicibleIntervalTime();
  float countdown = period;
  float elapsed = 0;
  eng::Engine& e = engine();
  for (;;) {
    if (elapsed >= gs.ContinueInvicibleTime()) {
      // The blinking may have stopped on a hidden phase, so the sprite is switched on at the end.
      if (eng::SpriteRenderer* r = renderer.get()) r->setEnabled(true);
      IsInvincible = false;
      co_return;
    }
    const float dt = float(e.time().deltaTime);
    countdown -= dt;
    elapsed += dt;
    if (countdown <= 0) {
      countdown = period;
      // Toggles once per period, so an interval of 0.1 s gives a full blink about every 0.2 s.
      if (eng::SpriteRenderer* r = renderer.get()) r->setEnabled(!r->enabled());
    }
    co_await eng::WaitSeconds{0.016};
  }
}

eng::Task TestUserCharacter::ReStart() {
  float elapsed = 0;
  eng::Engine& e = engine();
  for (;;) {
    // Sums frame times, so the second follows the engine's delta time; at 60 frames per second it
    // is about 60 passes.
    if (elapsed >= 1.f) {
      IsReStart = false;
      co_await eng::NextFrame{};
      co_return;
    }
    elapsed += float(e.time().deltaTime);
    co_await eng::NextFrame{};
  }
}

}  // namespace game
