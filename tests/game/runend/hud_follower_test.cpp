// The HUD follows the main camera, so a touch mapped by the main camera still lands on the pause button after
// the camera has climbed.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "game/score/hud_follower.h"

namespace {

TEST(HudFollower, KeepsTheHudAndItsButtonsUnderTheClimbingCamera) {
  eng::Engine e;
  eng::GameObject* cam = e.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 0, -100});
  auto* camera = cam->addComponent<eng::Camera>();
  eng::GameObject* hud = e.createObject("Hud");
  hud->setLocalPosition({0, 0, -5});
  hud->addComponent<game::HudFollower>();
  eng::GameObject* button = e.createObject("PauseButton", hud);
  button->setLocalPosition({6, 11.4f, 0});
  button->addComponent<eng::BoxCollider>()->size = {1.2f, 1.2f, 0.1f};
  e.frame();
  const eng::Vec2 at = camera->worldToScreen(button->position());

  for (float y : {0.f, 37.5f, 120.f}) {
    cam->setLocalPosition({0, y, -100});
    e.frame();
    EXPECT_FLOAT_EQ(hud->position().y, y);
    EXPECT_FLOAT_EQ(hud->position().z, -5.f);  // depth is its own
    // The same screen point, mapped as the touch input maps it, still hits the button.
    const eng::Vec3 w = camera->screenToWorld(at);
    const eng::RaycastHit hit = eng::Picking::raycast(e, {w.x, w.y, -10}, {0, 0, 1}, 10000.f);
    EXPECT_EQ(hit.gameObject, button) << "camera at " << y;
  }
}

}  // namespace
