// A reload of the game scene, and the way to the credits and on through the splash, carry the old scene's last
// picture over and fade it out over the new one; the load itself still happens in the next frame, and nothing is
// carried from a frame that was not drawn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/scenes/scene_carry.h"
#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/service_host.h"

namespace game::test {
namespace {

// Paints the whole picture in the colour of the scene's build count: each build looks different.
struct ScenePaint final : eng::RenderComponent {
  ENG_CLONEABLE(ScenePaint)
  eng::Color color;
  void draw(eng::DrawContext& ctx) override { eng::fillRect(ctx, {0, 0, float(ctx.width), float(ctx.height)}, color); }
};

// Asks for the reload during a frame's ticks, as the game's buttons do.
struct Reloader final : eng::Component {
  ENG_CLONEABLE(Reloader)
  bool ask = false;
  int scene = 0;
  void update() override {
    if (!ask) return;
    ask = false;
    engine().loadScene(scene);
  }
};

const eng::Rgba8 kColours[] = {{200, 30, 30, 255}, {30, 30, 200, 255}, {30, 200, 30, 255}};

class Carry : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = eng::Renderer::offscreen(540, 960);
    ASSERT_TRUE(r);
    renderer = e.addModule(std::move(r));
    content::SceneCarryWatch::carriedFrame = -1;
    e.registerScene(0, "game", [this](eng::Engine& en) {
      eng::GameObject* main = en.createObject("Main Camera");
      main->setLocalPosition({0, 0, -10});
      main->addComponent<eng::Camera>()->cullingMask = 1u;
      eng::GameObject* menu = en.createObject("MenuCamera");
      menu->setLocalPosition({0, 0, -10});
      auto* cam = menu->addComponent<eng::Camera>();
      cam->cullingMask = 1u << content::kLayerMenu;
      cam->depth = 2;
      const eng::Rgba8 c = kColours[builds++ % 3];
      en.createObject("Scene")->addComponent<ScenePaint>()->color = eng::Color::rgba8(c.r, c.g, c.b);
      reloader = en.createObject("Reloader")->addComponent<Reloader>();
      content::buildSceneCarry(en);
    });
    e.loadScene(0);
    e.frame();
  }
  eng::GameObject* picture() const { return e.find("SceneCarryPicture"); }
  // The colour in the middle of the last picture is close to c (a fade a frame old is nearly the old picture).
  bool centreIs(eng::Rgba8 c) {
    const eng::Rgba8 p = renderer->captureFrame().at(270, 480);
    return std::abs(p.r - c.r) <= 6 && std::abs(p.g - c.g) <= 6 && std::abs(p.b - c.b) <= 6;
  }

  eng::Engine e;
  void reloadDuringNextFrame() {
    reloader->ask = true;
    e.frame();
  }
  eng::Renderer* renderer = nullptr;
  Reloader* reloader = nullptr;
  int builds = 0;
};

TEST_F(Carry, TheFirstLoadCarriesNothing) {
  EXPECT_EQ(picture(), nullptr);
  EXPECT_TRUE(centreIs(kColours[0]));
}

TEST_F(Carry, AReloadFadesTheOldPictureOutOverTheNewScene) {
  reloadDuringNextFrame();
  EXPECT_EQ(builds, 1);
  e.frame();
  EXPECT_EQ(builds, 2) << "the reload takes effect in the next frame, as before";
  EXPECT_EQ(e.sceneFrame(), 1);
  ASSERT_NE(picture(), nullptr);
  EXPECT_TRUE(centreIs(kColours[0])) << "the first frame of the new scene shows the old picture";
  auto alpha = [this] { return picture()->getComponent<eng::SpriteRenderer>()->color.a; };
  float last = alpha();
  EXPECT_GT(last, 0.95f);
  int frames = 1;
  while (picture() && frames < 60) {
    e.frame();
    ++frames;
    if (picture()) {
      EXPECT_LT(alpha(), last) << "frame " << frames;
      last = alpha();
    }
  }
  EXPECT_GE(frames, 12) << "a fade, not a cut";
  EXPECT_LE(frames, 24);
  EXPECT_EQ(picture(), nullptr);
  EXPECT_TRUE(centreIs(kColours[1]));
}

// The options' CREDITS button loads the credits scene, whose tap loads the splash: each of the two small scenes
// (built as the game builds them) starts under the picture it replaces, which fades out, instead of cutting.
TEST_F(Carry, TheCreditsAndTheSplashFadeInUnderThePictureTheyReplace) {
  e.registerScene(content::kCreditsScene, "credits", [this](eng::Engine& en) {
    content::buildCreditsScene(en);
    // Its tap loads the splash; here the test asks.
    reloader = en.createObject("Reloader")->addComponent<Reloader>();
    reloader->scene = content::kSplashScene;
  });
  e.registerScene(content::kSplashScene, "splash", content::buildSplashScene);
  for (int scene : {content::kCreditsScene, content::kSplashScene}) {
    SCOPED_TRACE(scene);
    const eng::Rgba8 before = renderer->captureFrame().at(270, 480);
    reloader->scene = scene;
    reloadDuringNextFrame();
    e.frame();
    EXPECT_EQ(e.sceneFrame(), 1);
    ASSERT_NE(picture(), nullptr) << "carried";
    EXPECT_TRUE(centreIs(before)) << "its first frame shows the picture it replaces";
    int frames = 1;
    while (picture() && frames < 60) {
      e.frame();
      ++frames;
    }
    EXPECT_GE(frames, 12) << "a fade, not a cut";
    EXPECT_LE(frames, 24);
    EXPECT_EQ(picture(), nullptr);
  }
}

TEST_F(Carry, NothingIsCarriedFromAFrameThatWasNotDrawn) {
  renderer->setAutoRender(false);  // a headless frame far from any screenshot
  reloadDuringNextFrame();
  renderer->setAutoRender(true);
  e.frame();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(picture(), nullptr) << "the picture held is older than the last frame";

  // Asked outside the frame's ticks (after its late phase): no note, so nothing that might be stale.
  e.frame();
  e.loadScene(0);
  e.frame();
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(picture(), nullptr);
}

}  // namespace
}  // namespace game::test
