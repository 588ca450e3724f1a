#pragma once
// 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or an ancestor; with none it is a
// static body of its own, which the transform moves (a scrolling parent moves it too).
//
// Shapes scale with the object's lossy scale (a circle by the larger of |x| and |y|). Fields are read before
// every step; an edit rebuilds the fixture, which the contact callbacks do not see as an end and a new begin.
#include "engine/core/object.h"
#include "engine/physics/physics_state.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

// What a contact callback gets: the other side of the pair.
struct Collision2D {
  Ref<GameObject> gameObject;      // the other collider's object (empty if it is gone)
  Collider2D* collider = nullptr;  // the other collider (nullptr if it is gone, at an end only)
  Vec2 point{};                    // world position of the first contact point
  bool hasPoint = false;           // false at an end and for a touch without manifold points
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset{};
  float density = 1;  // used by a body with useAutoMass
  float friction = 0.4f;
  float bounciness = 0;

  // The Rigidbody2D this collider belongs to (self or nearest ancestor), or nullptr.
  Rigidbody2D* attachedRigidbody() const;
  // True if the collider takes part in the simulation now: registered, enabled, active, its body simulated.
  bool isSimulated() const;
  b2Fixture* fixture() const { return state_.fixture; }

  void onEnable() override;
  void onDisable() override;

 protected:
  virtual detail::ShapeInput shapeInput() const = 0;
  // The fields every shape shares, with the kind (0 circle, 1 box) and size of the derived one.
  detail::ShapeInput commonShapeInput(int kind, Vec2 size) const;

 private:
  friend class PhysicsWorld;
  detail::Fresh<detail::ColliderState> state_;
};

class CircleCollider2D : public Collider2D {
 public:
  ENG_CLONEABLE(CircleCollider2D)
  float radius = 0.5f;

 protected:
  detail::ShapeInput shapeInput() const override;
};

class BoxCollider2D : public Collider2D {
 public:
  ENG_CLONEABLE(BoxCollider2D)
  Vec2 size{1, 1};

 protected:
  detail::ShapeInput shapeInput() const override;
};

}  // namespace eng
