// Rigid bodies: registration, carrying a body's settings and teleports to Box2D, mass, and the component's
// own calls.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/physics/physics_world_impl.h"

namespace eng {

using namespace detail;

namespace {

// Registers rigid bodies, carries their settings to Box2D, and answers the component's own calls.
// Registration makes the b2Body at once unless the world is stepping. After that, syncBody
// compares the component's config and transform version with those last applied and sends only the
// differences. Changes that affect mass only set massDirty; sync calls applyMass later, once the
// colliders have made their fixtures. The velocity, position and rotation getters read the b2Body
// while there is one, and otherwise the stored velocities or the transform.
b2BodyType b2type(int t) {
  switch (Rigidbody2D::BodyType(t)) {
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

}  // namespace

void PhysicsWorld::Impl::add(Rigidbody2D& rb) {
  if (rb.state_.world) return;
  rb.state_.world = &self;
  bodies.push_back(&rb);
  // Colliders compare this counter with the value they saved, so raising it makes each of them
  // look up its rigid body again at the next sync.
  ++rbEpoch;
  if (!world.IsLocked()) syncBody(rb);  // so velocity and forces act on a real body at once
}

void PhysicsWorld::Impl::remove(Rigidbody2D& rb) {
  if (rb.state_.world != &self) return;
  // The motion is saved before the body goes, because a later add builds the new body from these
  // two fields: one disabled while moving at (3, 0) starts again at (3, 0).
  if (b2Body* b = rb.state_.body) {
    rb.velocity_ = fromB2(b->GetLinearVelocity());
    rb.angularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
    destroyBody(b);
  }
  rb.state_ = {};
  std::erase(bodies, &rb);
  ++rbEpoch;
}

void PhysicsWorld::Impl::syncBody(Rigidbody2D& rb) {
  auto& s = rb.state_;
  const GameObject& o = rb.gameObject();
  const detail::BodyConfig cfg = rb.config();
  const unsigned long long ver = o.transformVersion();
  if (!s.body) {
    b2BodyDef d;
    d.type = b2type(cfg.type);
    const Vec3 p = o.position();
    d.position.Set(p.x, p.y);
    d.angle = o.euler().z * kDegToRad;
    d.linearVelocity = toB2(rb.velocity_);
    d.angularVelocity = rb.angularVelocity_ * kDegToRad;
    d.linearDamping = cfg.drag;
    d.angularDamping = cfg.angularDrag;
    d.allowSleep = cfg.allowSleep;
    d.fixedRotation = cfg.fixedRotation;
    d.bullet = cfg.bullet;
    d.enabled = cfg.simulated;
    d.gravityScale = cfg.gravityScale;
    d.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    s.body = world.CreateBody(&d);
    s.version = ver;
    s.applied = cfg;
    // The new body has no fixtures yet, so its mass can only be settled after the colliders have
    // synced.
    s.massDirty = true;
    return;
  }
  b2Body* b = s.body;
  // writeBack stores the version after it writes a simulated pose, so a difference here means
  // something else changed the transform, and the body has to follow it.
  if (ver != s.version) {
    teleport(b, o);
    s.version = ver;
  }
  if (cfg != s.applied) {
    const detail::BodyConfig& a = s.applied;
    // SetType and SetFixedRotation make Box2D recompute the mass from the fixtures, which drops a
    // mass set by hand, so both mark it for applyMass.
    if (cfg.type != a.type) {
      b->SetType(b2type(cfg.type));
      s.massDirty = true;
    }
    if (cfg.gravityScale != a.gravityScale) b->SetGravityScale(cfg.gravityScale);
    if (cfg.drag != a.drag) b->SetLinearDamping(cfg.drag);
    if (cfg.angularDrag != a.angularDrag) b->SetAngularDamping(cfg.angularDrag);
    if (cfg.fixedRotation != a.fixedRotation) {
      b->SetFixedRotation(cfg.fixedRotation);
      s.massDirty = true;
    }
    if (cfg.bullet != a.bullet) b->SetBullet(cfg.bullet);
    if (cfg.allowSleep != a.allowSleep) b->SetSleepingAllowed(cfg.allowSleep);
    if (cfg.simulated != a.simulated) b->SetEnabled(cfg.simulated);
    if (cfg.mass != a.mass || cfg.useAutoMass != a.useAutoMass) s.massDirty = true;
    s.applied = cfg;
    // A sleeping body would not react to the new settings, for example a changed gravity scale.
    b->SetAwake(true);
  }
}

void PhysicsWorld::Impl::applyMass(Rigidbody2D& rb) {
  b2Body* b = rb.state_.body;
  rb.state_.massDirty = false;
  if (b->GetType() != b2_dynamicBody) return;
  // Start from what the fixtures give; the chosen mass then rescales that result instead of one
  // already scaled by an earlier call.
  b->ResetMassData();
  if (rb.useAutoMass) return;
  b2MassData md;
  b->GetMassData(&md);
  // The floor keeps the mass positive: Box2D would replace a mass of 0 with 1.
  const float m = std::max(rb.mass, 1e-4f);
  // Keep the shape of the inertia, scaled to the chosen mass.
  const float cc = b2Dot(md.center, md.center);
  // Box2D gives the inertia about the body's origin, so the offset part is taken off, the rest
  // scaled, and the offset added for the new mass. With mass 2, I 3, cc 1 and a chosen mass of 6:
  // (3 - 2) * 3 + 6 = 9.
  if (md.mass > 0) md.I = (md.I - md.mass * cc) * (m / md.mass) + m * cc;
  md.mass = m;
  b->SetMassData(&md);
}

// ---- Rigidbody2D ----

detail::BodyConfig Rigidbody2D::config() const {
  // syncBody sees edits only through this snapshot, so a setting missing here would not reach
  // Box2D.
  detail::BodyConfig c;
  c.type = int(bodyType);
  c.gravityScale = gravityScale;
  c.mass = mass;
  c.drag = drag;
  c.angularDrag = angularDrag;
  c.useAutoMass = useAutoMass;
  c.fixedRotation = fixedRotation;
  c.simulated = simulated;
  c.bullet = bullet;
  c.allowSleep = allowSleep;
  return c;
}

Vec2 Rigidbody2D::velocity() const { return state_.body ? fromB2(state_.body->GetLinearVelocity()) : velocity_; }
void Rigidbody2D::setVelocity(Vec2 v) {
  // The field matters only while there is no body: syncBody starts the body from it, and remove
  // overwrites it with the body's real velocity.
  velocity_ = v;
  if (state_.body) state_.body->SetLinearVelocity(toB2(v));
}
float Rigidbody2D::angularVelocity() const {
  return state_.body ? state_.body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}
void Rigidbody2D::setAngularVelocity(float degPerSec) {
  angularVelocity_ = degPerSec;
  if (state_.body) state_.body->SetAngularVelocity(degPerSec * kDegToRad);
}
void Rigidbody2D::addForce(Vec2 f, ForceMode2D mode) {
  if (b2Body* b = state_.body) {
    if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulseToCenter(toB2(f), true);
    else b->ApplyForceToCenter(toB2(f), true);
  } else if (mode == ForceMode2D::Impulse && mass > 0) {
    // An impulse can be turned into velocity without a body: (4, 0) on mass 2 adds (2, 0). A
    // continuous force has no step to act over here and is dropped.
    velocity_ += f / mass;
  }
}
void Rigidbody2D::addTorque(float t, ForceMode2D mode) {
  if (b2Body* b = state_.body) {
    if (mode == ForceMode2D::Impulse) b->ApplyAngularImpulse(t, true);
    else b->ApplyTorque(t, true);
  }
}
void Rigidbody2D::wakeUp() {
  if (state_.body) state_.body->SetAwake(true);
}
bool Rigidbody2D::isAwake() const { return state_.body && state_.body->IsAwake(); }
Vec2 Rigidbody2D::position() const {
  // After code moves the object, this still gives the body's old pose until the next sync
  // teleports it.
  return state_.body ? fromB2(state_.body->GetPosition()) : gameObject().position().xy();
}
float Rigidbody2D::rotation() const {
  return state_.body ? state_.body->GetAngle() * kRadToDeg : gameObject().euler().z;
}
void Rigidbody2D::onEnable() {
  if (auto* w = engine().service<PhysicsWorld>()) w->add(*this);
}
void Rigidbody2D::onDisable() {
  if (state_.world) state_.world->remove(*this);
}

}  // namespace eng
