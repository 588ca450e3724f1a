/*
 * Sets the object's height to CameraPosYMax plus OffsetY in lateUpdate, and leaves it alone
 * without a UserCamera.
 */
#include "game/swing/field_walls.h"

#include "engine/core/engine.h"
#include "game/swing/user_camera.h"

namespace game {

void FieldWalls::lateUpdate() {
  const UserCamera* cam = UserCamera::InstanceOrNull();
  if (!cam) return;
  const eng::Vec3 p = gameObject().position();
  const float y = cam->CameraPosYMax + OffsetY;
  if (p.y != y) gameObject().setPosition({p.x, y, p.z});
}

}  // namespace game
