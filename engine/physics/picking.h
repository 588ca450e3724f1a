#pragma once
// Menu picking: 3D shapes with no physics, hit by a ray. PickModule turns the pointer into a ray along +z and
// sends pointer down/drag/up to the object whose collider it hit.
//
// Pointer messages go to every component of the hit collider's object (disabled components included, like the
// physics callbacks), as long as the object exists and is active. Drag and up go to the object that got the
// down, wherever the pointer is.
#include <limits>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class PickModule;

struct PointerEvent {
  Vec2 screen{};  // pixels, origin top-left
  Vec3 world{};   // the screen point on the main camera's plane
};

// A shape in the object's world space (its world matrix: position, rotation, scale). Once created it is listed
// with the engine's PickModule (if there is one), so a ray cast visits the colliders, not every component.
class Collider3D : public Component {
 public:
  Collider3D() = default;
  Collider3D(const Collider3D& o) : Component(o) {}  // a copy is listed on its own creation
  // Reuse assigns a template's fields to a removed copy, which its removal took off the pick list: the copy is
  // listed again on its creation, as a new one is.
  Collider3D& operator=(const Collider3D& o) {
    Component::operator=(o);
    return *this;
  }
  // Distance along the normalised direction to the first surface hit, if within maxDistance. A ray that starts
  // inside the shape does not hit it.
  virtual bool raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance) const = 0;
  void onCreate() override;
  void onDestroy() override;

 private:
  friend class PickModule;
  PickModule* listedIn_ = nullptr;
};

class SphereCollider : public Collider3D {
 public:
  ENG_CLONEABLE(SphereCollider)
  float radius = 0.5f;  // scaled by the largest |component| of the lossy scale
  Vec3 center{};        // local
  bool raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance) const override;
};

class BoxCollider : public Collider3D {
 public:
  ENG_CLONEABLE(BoxCollider)
  Vec3 size{1, 1, 1};  // local; a size of 0 on an axis is a flat panel
  Vec3 center{};
  bool raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance) const override;
};

struct RaycastHit {
  Collider3D* collider = nullptr;
  GameObject* gameObject = nullptr;
  float distance = 0;
  Vec3 point{};
  explicit operator bool() const { return collider != nullptr; }
};

struct Picking {
  // The nearest enabled collider on an active object (ties: the earlier created object) whose layer is in
  // layerMask. dir need not be normalised; distances are in world units.
  static RaycastHit raycast(const Engine& e, Vec3 origin, Vec3 dir,
                            float maxDistance = std::numeric_limits<float>::infinity(), unsigned layerMask = ~0u);
};

class PickModule : public Module {
 public:
  void pickPhase(Engine& e) override;
  void beforeSceneLoad(Engine&) override { target_.reset(); }

  float rayStartZ = -1000.f;  // the ray runs from here along +z
  float rayLength = 2000.f;
  unsigned layerMask = ~0u;

  // The object that got the current press, while the pointer is held.
  GameObject* pressed() const { return target_.get(); }

  // The created pick colliders, in no particular order (ties are settled by creation order at the cast).
  const std::vector<Collider3D*>& colliders(const Engine& e);
  void list(Collider3D& c, const Engine& e);
  void unlist(Collider3D& c);

 private:
  void adopt(const Engine& e);
  std::vector<Collider3D*> colliders_;
  bool adopted_ = false;  // colliders created before the module was added are listed on first use
  Ref<GameObject> target_;
  Vec3 lastWorld_{};
};

}  // namespace eng
