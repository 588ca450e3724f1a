/*
 * Copies the main camera's x and y each late update, keeps its own z, and writes only on a change.
 */
#include "game/score/hud_follower.h"

#include "engine/core/camera.h"
#include "engine/core/engine.h"

namespace game {

void HudFollower::lateUpdate() {
  const eng::Camera* cam = eng::Camera::main(engine());
  if (!cam) return;
  const eng::Vec3 c = cam->gameObject().position();
  const eng::Vec3 p = gameObject().position();
  if (p.x != c.x || p.y != c.y) gameObject().setPosition({c.x, c.y, p.z});
}

}  // namespace game
