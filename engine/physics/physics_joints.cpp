// Distance joints: made, re-anchored and re-lengthened from the component, and the component's own calls.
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

// Joins this object's body to the connected body, or to a single ground body that is made on first
// use. Registration only lists the component; syncJoint makes the joint during sync, after bodies,
// colliders and masses are ready. Bodies, anchors and flags form a key: when it changes the joint
// is destroyed and made again, while a changed distance alone goes through setLength. The anchor
// queries read the live joint, or work from the component's own data when there is none.
b2Body* PhysicsWorld::Impl::groundBody() {
  if (!ground) {
    b2BodyDef d;
    ground = world.CreateBody(&d);
  }
  return ground;
}

void PhysicsWorld::Impl::add(DistanceJoint2D& j) {
  if (j.state_.world) return;
  j.state_.world = &self;
  joints.push_back(&j);
}

void PhysicsWorld::Impl::remove(DistanceJoint2D& j) {
  if (j.state_.world != &self) return;
  destroyJoint(j.state_.joint);
  j.state_ = {};
  std::erase(joints, &j);
}

void PhysicsWorld::Impl::setLength(DistanceJoint2D& j) {
  auto* dj = static_cast<b2DistanceJoint*>(j.state_.joint);
  const float len = std::max(j.distance, b2_linearSlop);
  // Box2D clamps min to [slop, max] and max to >= min: open the range first, then close it.
  dj->SetMinLength(b2_linearSlop);
  // Going from 5 to 2 with the minimum still at 5, Box2D would hold the maximum at 5.
  dj->SetMaxLength(len);
  dj->SetMinLength(j.maxDistanceOnly ? b2_linearSlop : len);
  dj->SetLength(len);
  // Sleeping bodies would not be pulled to the new length.
  dj->GetBodyA()->SetAwake(true);
  dj->GetBodyB()->SetAwake(true);
  // Stores the distance as asked for, not the clamped len: otherwise a distance of 0 would look
  // changed at every sync and keep waking both bodies.
  j.state_.appliedDistance = j.distance;
}

void PhysicsWorld::Impl::syncJoint(DistanceJoint2D& j) {
  auto& s = j.state_;
  Rigidbody2D* a = j.getComponent<Rigidbody2D>();
  b2Body* ba = a ? a->state_.body : nullptr;
  b2Body* bb = nullptr;
  Rigidbody2D* other = j.connectedBody.get();
  if (other) bb = other->state_.body;
  else if (!j.connectedBody.raw()) bb = groundBody();  // never set: a world anchor; set but gone: no joint
  // Box2D does not allow a joint from a body to itself.
  if (!j.isActiveAndEnabled() || !ba || !bb || ba == bb) {
    destroyJoint(s.joint);
    s.joint = nullptr;
    return;
  }
  const Vec3 sa = a->gameObject().lossyScale();
  detail::JointKey k;
  k.a = ba;
  k.b = bb;
  // Box2D bodies have no scale, so it goes into the anchor: (1, 0.5) at scale (2, 2) becomes (2,
  // 1).
  k.anchorA = {j.anchor.x * sa.x, j.anchor.y * sa.y};
  if (other) {
    const Vec3 sb = other->gameObject().lossyScale();
    k.anchorB = {j.connectedAnchor.x * sb.x, j.connectedAnchor.y * sb.y};
  } else {
    // The ground body lies unrotated at the origin, so a world point is also its local point.
    k.anchorB = j.connectedAnchor;
  }
  k.collide = j.enableCollision;
  k.maxOnly = j.maxDistanceOnly;
  // The joint is tested as well as the key, because destroyBody clears it when either body goes.
  if (s.joint && k == s.key) {
    if (j.distance != s.appliedDistance) setLength(j);
    return;
  }
  destroyJoint(s.joint);
  s.joint = nullptr;
  b2DistanceJointDef d;
  d.bodyA = ba;
  d.bodyB = bb;
  d.localAnchorA = toB2(k.anchorA);
  d.localAnchorB = toB2(k.anchorB);
  d.collideConnected = k.collide;
  // The measured length overwrites the distance field whenever the joint is made again: anchors at
  // (0, 0) and (3, 4) give 5.
  if (j.autoConfigureDistance)
    j.distance = (ba->GetWorldPoint(d.localAnchorA) - bb->GetWorldPoint(d.localAnchorB)).Length();
  const float len = std::max(j.distance, b2_linearSlop);
  d.length = len;
  d.minLength = k.maxOnly ? 0.f : len;
  d.maxLength = len;
  // Without stiffness there is no spring and only the limits act: equal ones make a rod, a minimum
  // of 0 makes a rope.
  d.stiffness = 0;
  d.damping = 0;
  d.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
  s.joint = world.CreateJoint(&d);
  s.key = k;
  s.appliedDistance = j.distance;
  ba->SetAwake(true);
  bb->SetAwake(true);
}

// ---- DistanceJoint2D ----

void DistanceJoint2D::setDistance(float d) {
  distance = d;
  // During a Box2D step applyDistance does nothing; the next sync then finds that distance differs
  // from appliedDistance.
  if (state_.world) state_.world->applyDistance(*this);
}
Vec2 DistanceJoint2D::worldAnchor() const {
  if (state_.joint) return fromB2(state_.joint->GetAnchorA());
  return gameObject().worldMatrix().transformPoint(Vec3(anchor, 0)).xy();
}
Vec2 DistanceJoint2D::worldConnectedAnchor() const {
  if (state_.joint) return fromB2(state_.joint->GetAnchorB());
  if (Rigidbody2D* b = connectedBody.get())
    return b->gameObject().worldMatrix().transformPoint(Vec3(connectedAnchor, 0)).xy();
  return connectedAnchor;
}
float DistanceJoint2D::currentLength() const {
  if (!state_.joint) return 0;
  return (state_.joint->GetAnchorB() - state_.joint->GetAnchorA()).Length();
}
void DistanceJoint2D::onEnable() {
  if (auto* w = engine().service<PhysicsWorld>()) w->add(*this);
}
void DistanceJoint2D::onDisable() {
  if (state_.world) state_.world->remove(*this);
}

}  // namespace eng
