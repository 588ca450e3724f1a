#pragma once
// The 2D physics world: Box2D 2.4 under the engine's objects. Its parts, one file each: the world step and sync
// (physics_world.cpp), contact tracking and delivery (physics_contacts.cpp), bodies, colliders and joints
// (physics_bodies.cpp, physics_colliders.cpp, physics_joints.cpp); physics_world_impl.h holds what they share.
//
// Each frame (phase 3), in this order:
//  1. carry edits to Box2D: bodies and colliders come and go with their components' enable state, transforms
//     moved by code (or by a moving parent) teleport their bodies, collider edits rebuild their fixtures,
//     joints are made, re-anchored or re-lengthened;
//  2. one Box2D step of the frame's scaled delta (1/60 s; no step while the time scale is 0);
//  3. dynamic and kinematic bodies write their pose back to their transforms;
//  4. contact and trigger callbacks go to every component on each collider's object.
//
// Box2D's listener only records touching pairs during the step; user code runs after it, so handlers may
// create, destroy, move and disable anything. Box2D makes no contacts between two non-dynamic bodies, so
// trigger overlaps between kinematic and static/kinematic bodies are found here by a broadphase query and an
// exact shape test after the step. Non-trigger colliders on two non-dynamic bodies never touch.
//
// Callbacks per pair of colliders: a contact gets begin (first step, with the contact point), stay (every
// later step) and end; a trigger pair gets stay every step of the overlap (the first one included) and end.
// A pair ends once: after the step in which the shapes parted or a body stopped being simulated, or at the
// moment a collider leaves (disabled, deactivated, destroyed: from its onDisable, so the other side still gets
// a live collider even when the leaving one is freed before the next step). A collider that left takes part
// in nothing else. Callbacks go to every component of the collider's object, disabled components included
// (one may re-enable itself from a callback); objects being destroyed or inactive get none.
#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"

class b2World;

namespace eng {

class PhysicsWorld : public Module {
 public:
  explicit PhysicsWorld(Vec2 gravity = {0.f, -9.81f});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void physicsPhase(Engine& e) override;

  Vec2 gravity() const;
  void setGravity(Vec2 g);
  int velocityIterations = 8;
  int positionIterations = 3;

  // True only inside Box2D's step.
  bool stepping() const;
  long long stepCount() const { return steps_; }
  b2World& b2world();

  // Used by the components.
  void add(Rigidbody2D& rb);
  void remove(Rigidbody2D& rb);
  void add(Collider2D& c);
  void remove(Collider2D& c);
  void add(DistanceJoint2D& j);
  void remove(DistanceJoint2D& j);
  void applyDistance(DistanceJoint2D& j);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  long long steps_ = 0;
};

}  // namespace eng
