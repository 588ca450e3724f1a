#pragma once
// A 2D rigid body. Colliders on its object and on its descendants become its fixtures.
//
// Fields are read by the physics world before every step, so changing one takes effect at the next step.
// Velocities act at once. Angles and angular velocity are in degrees, like the transform.
#include "engine/core/object.h"
#include "engine/physics/physics_state.h"

namespace eng {

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  ENG_CLONEABLE(Rigidbody2D)
  enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1;
  float mass = 1;            // used unless useAutoMass
  bool useAutoMass = false;  // mass from the colliders' density and area
  float drag = 0;            // linear damping
  float angularDrag = 0.05f;
  bool fixedRotation = false;
  bool simulated = true;  // false: the body and its colliders take part in nothing (velocity is kept)
  bool bullet = false;    // continuous collision against other moving bodies too
  bool allowSleep = true;

  bool isKinematic() const { return bodyType == BodyType::Kinematic; }
  void setKinematic(bool k) { bodyType = k ? BodyType::Kinematic : BodyType::Dynamic; }

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void setAngularVelocity(float degPerSec);
  void addForce(Vec2 f, ForceMode2D mode = ForceMode2D::Force);  // at the centre of mass
  void addTorque(float t, ForceMode2D mode = ForceMode2D::Force);
  void wakeUp();
  bool isAwake() const;

  // The body's pose as the last step left it (the transform's pose before the first step).
  Vec2 position() const;
  float rotation() const;  // degrees

  // The Box2D body while the component is enabled and the world has made it (tests, tools).
  b2Body* body() const { return state_.body; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  detail::BodyConfig config() const;
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  detail::Fresh<detail::BodyState> state_;
};

}  // namespace eng
