// The two small scenes outside the game scene: the splash (1), which shows the logo and starts the game scene,
// and the credits (2), reached from the options, where a tap goes on to the splash.
#include "content/scenes/menu_build.h"
#include "content/scenes/scene_carry.h"
#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "game/menu/title.h"

namespace content {

namespace {

using namespace content::menu;

void camera(eng::Engine& e) {
  eng::GameObject* cam = e.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 0, -10});
  auto* c = cam->addComponent<eng::Camera>();
  c->clearColor = true;
  c->background = eng::Color::rgba8(10, 12, 40);
}

void sky(eng::Engine& e) {
  picture(*node(e, nullptr, "Sky", {0, 0, 1}, kLayerDefault), "bg/sky_01", {14.f, 24.9f}, -10);
}

}  // namespace

void buildSplashScene(eng::Engine& e) {
  camera(e);
  sky(e);
  eng::GameObject* logo = node(e, nullptr, "SplashLogo", {0, 1.5f, 0}, kLayerDefault);
  picture(*logo, "ui/title_logo", {11.f, 5.5f}, 1);
  popIn<game::MoveObjectController>(*logo, 0.1f, 0.5f);
  e.createObject("Splash")->addComponent<game::SplashLoader>();
  buildSceneCarry(e);  // the credits fade out over it; it fades out over the game scene
}

void buildCreditsScene(eng::Engine& e) {
  camera(e);
  sky(e);
  eng::GameObject* card = node(e, nullptr, "CreditsCard", {0, 0.5f, 0}, kLayerDefault);
  picture(*card, "ui/credits_card", {11.5f, 15.5f}, 1);
  popIn<game::MoveObjectController>(*card, 0, 0.4f);
  e.createObject("Title")->addComponent<game::Title>();
  buildSceneCarry(e);  // the options, where the credits were asked for, fade out over it
}

}  // namespace content
