/*
 * Keeps the object at the camera's x and y plus its own starting position, at its starting z, and
 * advances the texture offset while BGMoving() holds. The first frame records the starting
 * position and offset that later frames rely on. Without a camera the object isn't moved, and
 * without a mesh renderer nothing scrolls.
 */
#include "game/swing/camera_stalker.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/swing/stage_link.h"

namespace game {

eng::Material* CameraStalker::material() const { return mMaterialOwner ? MyMaterial : nullptr; }

void CameraStalker::remapRefs(const eng::CloneMap& map) {
  map.fix(RootObject);
  map.fix(camera);
  // The material belongs to a renderer of the copy; it is looked up again at the copy's first frame.
  MyMaterial = nullptr;
  mMaterialOwner = nullptr;
}

void CameraStalker::onStart() {
  OriginalPos = gameObject().position();
  OnUpdate = false;
  eng::MeshRenderer* mr = gameObject().getComponentInChildren<eng::MeshRenderer>(true);
  mMaterialOwner = mr;
  MyMaterial = mr ? &mr->material : nullptr;
  if (MyMaterial) OriginalOffset = MyMaterial->mainTextureOffset;
}

void CameraStalker::update() {
  eng::Material* mat = material();
  eng::GameObject* root = RootObject.get();
  const bool rootActive = root && root->activeInHierarchy();
  // Taken once, on the frame the root stops being active: the texture snaps back and this frame
  // neither follows nor scrolls.
  if (!rootActive && OnUpdate) {
    if (mat) mat->mainTextureOffset = OriginalOffset;
    OnUpdate = false;
    return;
  }
  if (rootActive) OnUpdate = true;

  if (eng::Camera* cam = camera.get()) {
    const eng::Vec3 c = cam->gameObject().position();
    gameObject().setPosition({c.x + OriginalPos.x, c.y + OriginalPos.y, OriginalPos.z});
  }

  if (AddMoveSpeed.length() > 0 && BGMoving() && mat) {
    const float dt = float(engine().time().deltaTime);
    eng::Vec2 off = mat->mainTextureOffset;
    float* axis[2] = {&off.x, &off.y};
    const float speed[2] = {AddMoveSpeed.x, AddMoveSpeed.y};
    for (int i = 0; i < 2; ++i) {
      *axis[i] += speed[i] * dt;
      // One step of 1 is enough while a frame moves less than a full texture: 0.98 plus 0.05 wraps
      // to 0.03.
      if (speed[i] > 0 && *axis[i] >= 1) *axis[i] -= 1;
      else if (speed[i] < 0 && *axis[i] <= 0) *axis[i] += 1;
    }
    mat->mainTextureOffset = off;
  }
}

}  // namespace game
