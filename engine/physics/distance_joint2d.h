#pragma once
// Keeps the anchor of this object's Rigidbody2D at a fixed distance from the anchor of connectedBody (or from a
// world point when connectedBody is empty). By default a rigid rod: min = max = distance.
//
// setDistance changes the length at once. Changing the bodies or the anchors re-anchors the joint before the
// next step (Box2D joints cannot move their anchors: the joint is destroyed and made again).
#include "engine/core/object.h"
#include "engine/physics/physics_state.h"

namespace eng {

class Rigidbody2D;

class DistanceJoint2D : public Component {
 public:
  ENG_CLONEABLE(DistanceJoint2D)
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor{};           // in this object's local space (scaled)
  Vec2 connectedAnchor{};  // in connectedBody's local space, or a world point without one
  float distance = 1;
  bool maxDistanceOnly = false;        // a slack rope: only the maximum is kept
  bool enableCollision = false;        // may the two bodies collide with each other
  bool autoConfigureDistance = false;  // take the anchors' separation as the distance when the joint is made

  void setDistance(float d);
  // Present separation of the two anchors in world units (0 while there is no joint).
  float currentLength() const;
  Vec2 worldAnchor() const;
  Vec2 worldConnectedAnchor() const;
  b2Joint* joint() const { return state_.joint; }

  void remapRefs(const CloneMap& map) override { map.fix(connectedBody); }
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  detail::Fresh<detail::JointState> state_;
};

}  // namespace eng
