#include "tools/autoplay/field_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/data/gamesetting.h"
#include "game/input/user_controller.h"
#include "game/life/life.h"
#include "game/runend/pause_manager.h"
#include "game/score/counters.h"
#include "game/stage/damage_base.h"
#include "game/stage/meteor_object.h"
#include "game/stage/planet_object.h"
#include "game/swing/player_anchor.h"
#include "game/swing/user_character.h"

namespace autoplay {
namespace {

float maxScale(const eng::GameObject& o) {
  const eng::Vec3 s = o.lossyScale();
  return std::max(std::fabs(s.x), std::fabs(s.y));
}

// Radius of a hazard's own circle (or half the box diagonal), scaled.
float hazardRadius(const eng::GameObject& o) {
  const float s = maxScale(o);
  if (auto* c = o.getComponent<eng::CircleCollider2D>()) return c->radius * s;
  if (auto* b = o.getComponent<eng::BoxCollider2D>()) return 0.5f * std::hypot(b->size.x, b->size.y) * s;
  return 0.5f * s;
}

}  // namespace

FieldView readField(eng::Engine& e) {
  FieldView v;
  v.frame = e.time().frameCount;
  game::UserCharacter* c = game::UserCharacter::InstanceOrNull();
  const eng::Camera* cam = eng::Camera::main(e);
  if (!c || !cam) return v;
  v.valid = true;

  v.charPos = c->Position().xy();
  if (eng::Rigidbody2D* rb = c->ObjectRigidbody2D()) v.charVel = rb->velocity();
  if (game::PlayerAnchor* a = game::PlayerAnchor::InstanceOrNull()) {
    v.ropeSet = a->IsActiveOblect();
    v.anchorPos = a->Position().xy();
  }
  v.viewCentre = cam->gameObject().position().xy();
  v.viewHalfW = cam->halfWidth();
  v.viewHalfH = cam->halfHeight();
  v.lives = game::Life::Count();
  if (game::StarCounter* sc = game::StarCounter::InstanceOrNull()) v.score = sc->Count;
  const float g = e.service<eng::PhysicsWorld>() ? e.service<eng::PhysicsWorld>()->gravity().y : -9.81f;
  if (const game::Gamesetting* gs = game::Gamesetting::InstanceOrNull()) {
    v.releaseSpeed = gs->ReleaseAnchorAfterSpeed();
    v.gravity = g * gs->GravityScale();
    v.rotSpeedMax = gs->RotationSpeedMax();
    v.rotSpeedMin = gs->RotationSpeedMin();
    v.anchorDistMax = gs->AnchorDistMax();
    const float w = gs->ScreenTouchWidth(), edge = gs->ScreenEdgeTouchSize();
    v.edgeBandX = edge > 0 ? w - w * edge : 1e9f;
  } else {
    v.gravity = g * 1.5f;
  }

  if (game::UserController* u = game::UserController::InstanceOrNull()) {
    v.runStarted = u->StartPlayGameStatus == game::UserController::GameStatus::GameStart;
    v.inputOpen = !u->AllNotControl && !u->NotControl && !game::PauseManager::Paused();
  }

  if (eng::GameObject* root = e.findWithTag("MapRoot")) {
    for (game::PlanetObject* p : root->getComponentsInChildren<game::PlanetObject>()) {
      const eng::GameObject& o = p->gameObject();
      if (o.tag() != "DamageObject") continue;  // cleared: a harmless star now
      const float high = p->DamageCollidHigh > 0 ? p->DamageCollidHigh : 1.f;  // set at the planet's first frame
      v.planets.push_back({&o, o.position().xy(), high * maxScale(o), {}});
    }
  }
  for (game::DamageBase* d : e.findObjectsOfType<game::DamageBase>()) {
    const eng::GameObject& o = d->gameObject();
    if (d->Dead() || dynamic_cast<game::PlanetObject*>(d) || o.tag() != "DamageObject") continue;
    Body b{&o, o.position().xy(), hazardRadius(o), {}};
    if (auto* m = dynamic_cast<game::MeteorObject*>(d)) b.vel = m->spd.xy() * 60.f;  // its speed is per frame
    v.hazards.push_back(b);
  }
  return v;
}

}  // namespace autoplay
