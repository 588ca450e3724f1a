/*
 * Releases the rope and blinks the model after a hit. The end of a touch sends an EndAnchor event
 * unless TestControl is set; EndAnchor pulls the damage object, if there is one, out of the event
 * and passes it to EndSetAnchor, which ends the anchor and decides the velocity. Settings are
 * looked up on each call, with a fallback when there are none.
 */
#include "game/swing/user_character.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/common.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/life/life.h"
#include "game/swing/player_anchor.h"
#include "game/swing/rope.h"

namespace game {

void UserCharacter::onSingletonCreate() {
  mDistanceJoint = gameObject().getComponent<eng::DistanceJoint2D>();
  mAnimator = gameObject().getComponentInChildren<eng::Animator>(true);
  mDamageEventArg = std::make_shared<DamageEventArgs>();
}

// A copy starts with its template's references, so both are passed through the clone map.
void UserCharacter::remapRefs(const eng::CloneMap& map) {
  map.fix(mDistanceJoint);
  map.fix(mAnimator);
}

eng::SpriteRenderer* UserCharacter::ModelRenderer() const {
  return gameObject().getComponentInChildren<eng::SpriteRenderer>(true);
}

float UserCharacter::StarClearPosY() const {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  return Position().y + (gs ? gs->CharacterStarClearOffsetY() : 0.f);
}

// With W = 5 and E = 0.1 the bands begin 4.5 from the centre: x = 4.6 gives PIHALF, x = -4.6 gives
// PIADDPIHALF, and x = 2 returns rad unchanged. An E of zero or less turns the bands off.
float UserCharacter::CheckTouchPos(eng::Vec3 pos, float rad) const {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!gs) return rad;
  const float W = gs->ScreenTouchWidth();
  const float E = gs->ScreenEdgeTouchSize();
  if (E <= 0) return rad;
  if (std::fabs(pos.x) < W - W * E) return rad;
  return pos.x > 0 ? Common::PIHALF : Common::PIADDPIHALF;
}

void UserCharacter::AddForce(float f) {
  if (PlayerAnchor* a = PlayerAnchor::Instance()) a->AddForce(f);
}

void UserCharacter::Damaged(GameEventArgs*) { startTask(Flash()); }

void UserCharacter::ScreenTouchEnd(GameEventArgs*) {
  if (Rope* r = Rope::Instance()) startTask(r->TrailReset());
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!(gs && gs->TestControl())) EventManager::Send(GameEvent::EndAnchor, nullptr);
}

void UserCharacter::EndAnchor(GameEventArgs* e) {
  DamageBase* damage = nullptr;
  // The cast yields null for a null event, which is what ScreenTouchEnd sends, so a lifted finger
  // counts as a release without damage.
  if (auto* d = dynamic_cast<DamageEventArgs*>(e)) damage = d->DamageObject.get();
  EndSetAnchor(damage);
}

void UserCharacter::EndSetAnchor(DamageBase* damage) {
  PlayerAnchor* anchor = PlayerAnchor::Instance();
  // With no active anchor nothing changes, neither gravity nor velocity.
  if (!anchor || !anchor->IsActiveOblect()) return;
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  eng::Rigidbody2D* rb = ObjectRigidbody2D();
  if (rb && gs) rb->gravityScale = gs->GravityScale();
  anchor->EndSetAnchor();
  if (damage) return;
  const float R = gs ? gs->ReleaseAnchorAfterSpeed() : 0.f;
  if (!rb || R <= 0) return;
  const eng::Vec2 v = rb->velocity();
  // Only the direction survives: velocity (3, 4) with R = 10 becomes (6, 8). A zero velocity has
  // angle 0 and so becomes (10, 0).
  const float a = std::atan2(v.y, v.x);
  rb->setVelocity({R * std::cos(a), R * std::sin(a)});
}

eng::Task UserCharacter::Flash() {
  eng::Ref<eng::SpriteRenderer> renderer = ModelRenderer();
  const float period = 0.05f;
  float countdown = period;
  eng::Engine& e = engine();
  for (;;) {
    // Checked before the countdown, so the invincibility time must already be above zero when the
    // task first runs, or it ends without a blink. Leaving through here also turns the picture
    // back on if the last toggle hid it.
    Life* life = Life::InstanceOrNull();
    if (!(life && life->InvincibleTime() > 0)) {
      if (eng::SpriteRenderer* r = renderer.get()) r->setEnabled(true);
      co_return;
    }
    countdown -= e.time().deltaTime;
    if (countdown <= 0) {
      // The overshoot is not carried over: with frames of 0.02 s the picture toggles on every
      // third pass, not every 0.05 s exactly.
      countdown = period;
      if (eng::SpriteRenderer* r = renderer.get()) r->setEnabled(!r->enabled());
    }
    co_await eng::NextFrame{};
  }
}

}  // namespace game
