#include "tools/autoplay/field_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/damage_base.h"
#include "game/data/gamesetting.h"
#include "game/input/user_controller.h"
#include "game/life/life.h"
#include "game/runend/pause_manager.h"
#include "game/score/counters.h"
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

// Radius of a collider (or half the box diagonal), unscaled; 0 when the object has none.
float colliderRadius(const eng::GameObject& o) {
  if (auto* c = o.getComponent<eng::CircleCollider2D>()) return c->radius;
  if (auto* b = o.getComponent<eng::BoxCollider2D>()) return 0.5f * std::hypot(b->size.x, b->size.y);
  return 0;
}

constexpr float kPlanetMarginY = 4.f;

// Gimmicks turn by scaled time (the fatal hit's slow motion, the pause).
float timeScale(eng::Engine& e) { return e.time().timeScale; }

bool alive(const eng::GameObject* o) { return o && !o->isDestroying() && o->activeInHierarchy(); }

// The character, the rope, the camera, the counters and the tuning: a handful of reads.
void readSwing(eng::Engine& e, FieldView& v) {
  // The lists keep their storage from frame to frame.
  std::vector<Body> planets = std::move(v.planets), hazards = std::move(v.hazards);
  planets.clear();
  hazards.clear();
  v = FieldView{};
  v.planets = std::move(planets);
  v.hazards = std::move(hazards);
  v.frame = e.time().frameCount;
  game::UserCharacter* c = game::UserCharacter::InstanceOrNull();
  const eng::Camera* cam = eng::Camera::main(e);
  if (!c || !cam) return;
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
}

}  // namespace

void FieldReader::rescan(eng::GameObject* root) {
  ++rescans_;
  planets_.clear();
  hazards_.clear();
  root_ = root;
  rootChildren_ = root ? root->childCount() : -1;
  if (!root) return;
  for (game::PlanetObject* p : root->getComponentsInChildren<game::PlanetObject>()) {
    // Body -> its own root -> the cluster's root, when that is not the map root itself.
    eng::GameObject* own = p->gameObject().parent();
    eng::GameObject* cluster = own ? own->parent() : nullptr;
    planets_.push_back({p, cluster && cluster != root ? cluster : nullptr});
  }
  for (game::DamageBase* d : root->getComponentsInChildren<game::DamageBase>()) {
    if (dynamic_cast<game::PlanetObject*>(d)) continue;
    eng::GameObject& o = d->gameObject();
    auto* meteor = dynamic_cast<game::MeteorObject*>(d);
    if (const float r = colliderRadius(o); r > 0) {
      hazards_.push_back({d, &o, meteor, r});
      continue;
    }
    // A gimmick whose parts carry the colliders: each part is a hazard of its own.
    for (eng::GameObject* part : o.children())
      if (part->tag() == "DamageObject")
        if (const float r = colliderRadius(*part); r > 0) hazards_.push_back({d, part, meteor, r});
  }
}

const FieldView& FieldReader::read(eng::Engine& e) {
  readSwing(e, view_);
  if (!view_.valid) return view_;

  eng::GameObject* root = root_.get();
  if (!root || root->isDestroying()) root = e.findWithTag("MapRoot");
  bool stale = root != root_.get() || !root || root->childCount() != rootChildren_;
  for (const PlanetEntry& p : planets_) stale = stale || !p.planet.get() || p.planet->isDestroying();
  for (const HazardEntry& h : hazards_) stale = stale || !h.part.get() || !h.owner.get();
  if (stale) rescan(root);

  // Planets well off the picture neither take a press nor meet her within the planner's look-ahead.
  const float yLow = view_.viewCentre.y - view_.viewHalfH - kPlanetMarginY;
  const float yHigh = view_.viewCentre.y + view_.viewHalfH + kPlanetMarginY;
  for (const PlanetEntry& entry : planets_) {
    game::PlanetObject* p = entry.planet.get();
    const eng::GameObject& o = p->gameObject();
    if (o.tag() != "DamageObject" || !alive(&o)) continue;  // cleared: a harmless star now
    const eng::Vec2 pos = o.position().xy();
    if (pos.y < yLow || pos.y > yHigh) continue;
    const float high = p->DamageCollidHigh > 0 ? p->DamageCollidHigh : 1.f;  // set at the planet's first frame
    Body b{&o, pos, high * maxScale(o), {}};
    if (eng::GameObject* g = entry.group.get()) {
      b.group = g;
      b.groupPos = g->position().xy();
    }
    view_.planets.push_back(b);
  }
  for (HazardEntry& h : hazards_) {
    game::DamageBase* d = h.owner.get();
    eng::GameObject* part = h.part.get();
    if (d->Dead() || part->tag() != "DamageObject" || !alive(part)) continue;
    const eng::Vec2 pos = part->position().xy();
    Body b{part, pos, h.radius * maxScale(*part), {}};
    // A part on a turning gimmick circles the gimmick's centre; the centre itself only drifts with the field.
    const bool turning = part != &d->gameObject() && d->_ObjectRotation.z != 0;
    const eng::Vec2 tracked = turning ? d->gameObject().position().xy() : pos;
    if (turning) {
      b.orbitCentre = tracked;
      b.spin = d->_ObjectRotation.z * 3.14159265f / 180.f * timeScale(e);
    }
    if (game::MeteorObject* m = h.meteor.get()) {
      b.vel = m->spd.xy() * 60.f;  // its speed is per frame
    } else if (h.lastFrame >= 0 && view_.frame > h.lastFrame) {
      b.vel = (tracked - h.lastPos) * (60.f / float(view_.frame - h.lastFrame));
    }
    h.lastPos = tracked;
    h.lastFrame = view_.frame;
    view_.hazards.push_back(b);
  }
  return view_;
}

FieldView readField(eng::Engine& e) {
  FieldReader r;
  return r.read(e);
}

}  // namespace autoplay
