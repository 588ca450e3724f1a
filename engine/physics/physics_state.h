#pragma once
// Run-time state the physics world keeps inside its components. A copied component (instantiate) must make its
// own Box2D objects, so this state is never copied: a copy starts empty.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;
class b2Fixture;
class b2Joint;

namespace eng {

class PhysicsWorld;
class Rigidbody2D;

namespace detail {

// Wraps a state struct so that copying the owner yields a default-constructed state.
template <class T>
struct Fresh : T {
  Fresh() = default;
  Fresh(const Fresh&) : T() {}
  Fresh& operator=(const Fresh&) {
    static_cast<T&>(*this) = T();
    return *this;
  }
};

struct BodyConfig {
  int type = 0;  // Rigidbody2D::BodyType
  float gravityScale = 1, mass = 1, drag = 0, angularDrag = 0;
  bool useAutoMass = false, fixedRotation = false, simulated = true, bullet = false, allowSleep = true;
  bool operator==(const BodyConfig&) const = default;
};

struct BodyState {
  PhysicsWorld* world = nullptr;  // set while registered (between onEnable and onDisable)
  b2Body* body = nullptr;
  unsigned long long version = 0;  // transform version the body pose matches
  BodyConfig applied;
  bool massDirty = true;
};

// What a collider asks for, in its own terms (compared every step to spot edits).
struct ShapeInput {
  int kind = 0;  // 0 circle, 1 box
  Vec2 size{};   // circle: (radius, 0)
  Vec2 offset{};
  bool trigger = false;
  float density = 1, friction = 0.4f, bounciness = 0;
  bool operator==(const ShapeInput&) const = default;
};

// The shape as placed on its body (body-local, scale applied).
struct ShapeGeom {
  Vec2 center{};
  float angle = 0;
  Vec2 half{};  // circle: (radius, 0)
};

struct ColliderState {
  PhysicsWorld* world = nullptr;
  std::uint64_t id = 0;  // new for every registration; orders and names contact pairs
  b2Fixture* fixture = nullptr;
  b2Body* ownBody = nullptr;  // static body of a collider with no rigid body
  unsigned long long ownVersion = 0;
  // Attached rigid body, looked up again when rigid bodies come or go or the hierarchy changes.
  Ref<Rigidbody2D> rb;
  unsigned long long rbEpoch = 0;
  const GameObject* rbParent = nullptr;
  const GameObject* rbRoot = nullptr;
  ShapeInput input;
  ShapeGeom geom;
  unsigned long long geomVersion = 0;
};

struct JointKey {
  b2Body* a = nullptr;
  b2Body* b = nullptr;
  Vec2 anchorA{}, anchorB{};
  bool collide = false, maxOnly = false;
  bool operator==(const JointKey&) const = default;
};

struct JointState {
  PhysicsWorld* world = nullptr;
  b2Joint* joint = nullptr;
  JointKey key;
  float appliedDistance = -1;
};

}  // namespace detail
}  // namespace eng
