#pragma once
// Keeps a decorative object (a background plane) at a fixed offset from a camera and scrolls its texture while
// the view climbs.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Camera;
struct Material;
}  // namespace eng

namespace game {

class CameraStalker : public eng::Component {
 public:
  ENG_CLONEABLE(CameraStalker)

  eng::Vec2 AddMoveSpeed{0, 0};          // texture units per second
  eng::Ref<eng::GameObject> RootObject;  // its active state switches the scrolling mode
  eng::Ref<eng::Camera> camera;          // may be empty
  eng::Vec3 OriginalPos{0, 0, 0};        // own position at the first frame: the offset kept from the camera
  eng::Vec2 OriginalOffset{0, 0};        // the material's texture offset at the first frame
  eng::Material* MyMaterial = nullptr;   // of the first mesh renderer on the object or its children
  bool OnUpdate = false;                 // RootObject was seen active since the last reset

  void onStart() override;
  void update() override;
  void remapRefs(const eng::CloneMap& map) override;

 private:
  eng::Ref<eng::Component> mMaterialOwner;  // keeps MyMaterial from dangling
  eng::Material* material() const;
};

}  // namespace game
