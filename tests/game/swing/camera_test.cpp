// The cameras: they only climb, report when they stop, shake on a hit, and the stalker keeps its offset and
// scrolls its texture.
#include "engine/render/mesh_renderer.h"
#include "engine/services/shake_tween.h"
#include "game/swing/camera_stalker.h"
#include "tests/game/swing/swing_fixture.h"

namespace swing_test {
namespace {

// Adds the two cameras to the swing scene: the main one is found through its instance, the second
// through the object "SubCamera".
class CameraScene : public SwingScene {
 protected:
  game::UserCamera* cam = nullptr;
  game::UserCamera2* cam2 = nullptr;
  void SetUp() override {
    SwingScene::SetUp();
    cam = game::UserCamera::InstanceOrNull();
    ASSERT_NE(cam, nullptr);
    eng::GameObject* sub = e.find("SubCamera");
    ASSERT_NE(sub, nullptr);
    cam2 = sub->getComponent<game::UserCamera2>();
    ASSERT_NE(cam2, nullptr);
    // With an offset of 1 a camera aims one unit above the character, so the heights expected
    // below are her height plus 1.
    gs->_CameraOffsetY = 1;
  }
  // Holds the character at height y for one frame.
  void at(float y) {
    place({0, y, 0});
    frames(1);
  }
  float camY() const { return cam->gameObject().position().y; }
};

TEST_F(CameraScene, CameraOnlyClimbs) {
  // Lowering both high marks to -100 lets the climb begin at the first target, 0 + 1, whatever
  // height the scene started with.
  cam->CameraPosYMax = -100;
  cam2->CameraPosYMax = -100;
  for (float y = 0; y <= 5.f; y += 0.5f) at(y);
  EXPECT_FLOAT_EQ(camY(), 6.f);
  EXPECT_FLOAT_EQ(cam->CameraPosYMax, 6.f);
  EXPECT_EQ(cam->gameObject().position().z, -100.f);
  EXPECT_FLOAT_EQ(cam2->gameObject().position().y, 6.f);
  EXPECT_EQ(cam2->gameObject().position().z, -10.f);
  // The target drops to 3 + 1 = 4, below the mark of 6, so both cameras hold their height and the
  // main one reports a stop.
  at(3);
  EXPECT_FLOAT_EQ(camY(), 6.f);
  EXPECT_FLOAT_EQ(cam2->gameObject().position().y, 6.f);
  EXPECT_TRUE(cam->IsStop);
  // The target 7 + 1 = 8 passes the old mark, so climbing goes on from there.
  at(7);
  EXPECT_FLOAT_EQ(camY(), 8.f);
}

TEST_F(CameraScene, StopFlagNeedsAClearClimbToClear) {
  at(0);
  at(0);
  EXPECT_TRUE(cam->IsStop) << "an unchanged height";
  at(0.005f);
  EXPECT_TRUE(cam->IsStop) << "too small a climb leaves it";
  // This climb is 0.015 and clears the flag, while the 0.005 before it did not. Steps between the
  // two limits leave the flag as it was; only an unchanged height sets it.
  at(0.02f);
  EXPECT_FALSE(cam->IsStop);
  at(0.025f);
  EXPECT_FALSE(cam->IsStop) << "a small climb also leaves it";
  at(0.025f);
  EXPECT_TRUE(cam->IsStop);
}

TEST_F(CameraScene, HitShakesBothCamerasAndFollowingResumesAfter) {
  at(0);
  game::EventManager::Send(GameEvent::Damaged);
  EXPECT_TRUE(cam->isShake);
  EXPECT_TRUE(cam2->isShake);
  at(4);  // she moves, the cameras do not follow
  // Following would have put the mark at 4 + 1 = 5 in this frame.
  EXPECT_LT(cam->CameraPosYMax, 4.f);
  frames(14);
  EXPECT_FALSE(cam->isShake);
  // One more frame after the shake has ended lets the camera catch up to 5; the check on x shows
  // that the shake leaves no sideways shift behind.
  frames(1);
  EXPECT_FLOAT_EQ(camY(), 5.f);
  EXPECT_FLOAT_EQ(cam->gameObject().position().x, 0.f);
}

TEST_F(CameraScene, PauseStopsAShakeAtOnce) {
  at(0);
  game::EventManager::Send(GameEvent::Damaged);
  frames(2);
  // Makes sure a shake is really running, otherwise the checks after the pause would prove
  // nothing.
  ASSERT_TRUE(eng::ShakeTween::isShaking(cam->gameObject()));
  pause->IsPause = true;
  // The pause is a flag that the camera reads while running, so it takes a frame before the shake
  // ends.
  frames(1);
  EXPECT_FALSE(cam->isShake);
  EXPECT_FALSE(eng::ShakeTween::isShaking(cam->gameObject()));
  pause->IsPause = false;
  at(2);
  EXPECT_FLOAT_EQ(camY(), 3.f) << "following resumes";
}

TEST_F(CameraScene, StalkerKeepsItsOffsetFromTheCamera) {
  eng::GameObject* dust = e.find("StarDust");
  ASSERT_NE(dust, nullptr);
  auto* stalker = dust->getComponent<game::CameraStalker>();
  ASSERT_NE(stalker, nullptr);
  for (float y : {1.f, 4.f, 9.f}) {
    at(y);
    // A second frame at the same height keeps the result independent of whether the stalker or the
    // camera updates first.
    frames(1);
    EXPECT_FLOAT_EQ(dust->position().y, camY() + stalker->OriginalPos.y);
    // Only the height follows the camera; the depth stays at the stalker's own original value.
    EXPECT_EQ(dust->position().z, stalker->OriginalPos.z);
  }
}

TEST_F(CameraScene, StalkerResetsItsTextureWhenItsRootGoesAway) {
  eng::GameObject* dust = e.find("StarDust");
  auto* stalker = dust->getComponent<game::CameraStalker>();
  auto* mesh = dust->getComponent<eng::MeshRenderer>();
  // The stalker must point at the mesh's own material, since the test changes the offset through
  // the mesh and expects the stalker to reset it.
  ASSERT_TRUE(stalker && mesh && stalker->MyMaterial == &mesh->material);
  eng::GameObject* root = e.createObject("Root");
  stalker->RootObject = root;
  frames(1);
  EXPECT_TRUE(stalker->OnUpdate);
  // An offset unlike the original, so that the reset is visible once the root is switched off.
  mesh->material.mainTextureOffset = {0.3f, 0.6f};
  root->setActive(false);
  frames(1);
  EXPECT_FALSE(stalker->OnUpdate);
  EXPECT_EQ(mesh->material.mainTextureOffset.x, stalker->OriginalOffset.x);
  EXPECT_EQ(mesh->material.mainTextureOffset.y, stalker->OriginalOffset.y);
}

}  // namespace
}  // namespace swing_test

namespace swing_test {
namespace {

TEST_F(SwingScene, SideWallsClimbWithTheCameraButNotWithItsShake) {
  gs->_CameraOffsetY = 1;
  eng::GameObject* left = e.find("WallLeft");
  ASSERT_NE(left, nullptr);
  game::UserCamera* cam = game::UserCamera::InstanceOrNull();
  for (float y : {10.f, 250.f, 1000.f}) {
    place({0, y, 0});
    frames(1);
    // The wall is compared with the camera's high mark instead of its position, because a shake
    // moves the position.
    EXPECT_FLOAT_EQ(left->position().y, cam->CameraPosYMax);
    EXPECT_EQ(left->position().x, -7.5f);
  }
  game::EventManager::Send(GameEvent::Damaged);
  // The wall's x is checked after every frame following the hit, since a sideways shake could
  // cross its rest position in a single sample.
  for (int i = 0; i < 5; ++i) {
    frames(1);
    EXPECT_EQ(left->position().x, -7.5f);
  }
}

}  // namespace
}  // namespace swing_test
