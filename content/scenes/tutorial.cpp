// The guided first run's scene part: its own planets below the first stage, the touch guide, the hint panels
// that freeze the game, the tutorial ribbon, and which title objects show only with or only without it.
#include <string>

#include "content/scenes/menu_build.h"
#include "content/scenes/scenes.h"
#include "game/menu/menu_game_start_move_object_controller.h"
#include "game/menu/tutorial_manager.h"
#include "game/score/hud_follower.h"

namespace content {

namespace {

using namespace content::menu;
using eng::Vec3;

// The planets to aim at, bottom to top, each about a rope's length above the last.
constexpr Vec3 kPlanets[] = {{0, 2.5f, 0},   {-2.5f, 7, 0}, {2.5f, 11.5f, 0}, {-2, 16, 0},   {1.5f, 20.5f, 0},
                             {-2.5f, 25, 0}, {2, 29.5f, 0}, {0, 34, 0},       {-2, 38.5f, 0}};
// A hint at each of these star counts.
constexpr int kHintStars[] = {1, 3, 5, 8};
// The guide points from just below and right of the planet.
constexpr Vec3 kGuideOffset{0.8f, -0.9f, -1.f};

}  // namespace

void buildTutorial(eng::Engine& e) {
  game::TutorialManager* tut = e.findObjectOfType<game::TutorialManager>(true);
  eng::GameObject* mapRoot = e.findWithTag("MapRoot");
  if (!tut || !mapRoot) return;

  // Stage 1's planets, tagged as hazards like every field planet: without a tutorial they are removed.
  const char* art[] = {"prefab/Stage/BG1/1a/04-Planet_a", "prefab/Stage/BG1/1a/04-Planet_b",
                       "prefab/Stage/BG1/1a/5-Planet_c"};
  int i = 0;
  for (const Vec3& p : kPlanets) {
    eng::GameObject* tmpl = e.resources().loadTemplate(art[i % 3]);
    if (!tmpl) break;
    eng::GameObject* planet = e.instantiate(*tmpl, mapRoot);
    planet->setName("TutorialPlanet_" + std::to_string(++i));
    planet->setLocalPosition(p);
    tut->TouchObjectList.push_back({kGuideOffset, planet});
  }

  // The touch guide: a tapping hand, moved onto each planet in turn.
  eng::GameObject* guide = node(e, nullptr, "TutorialTouchGuide", kPlanets[0] + kGuideOffset, kLayerDefault);
  eng::GameObject* hand = node(e, guide, "Hand", {0, 0, 0}, kLayerDefault);
  picture(*hand, "ui/touch_hand", {1.8f, 1.8f}, 40);
  auto* tap = hand->addComponent<game::MoveObjectController>();
  tap->mMoveParamList = {
      {{-0.3f, 0.35f, 0}, 0.35f, 0.1f, Loop::next, 0, Ease::easeOutQuad},
      {{0.3f, -0.35f, 0}, 0.25f, 0.3f, Loop::Loop, 0, Ease::easeInQuad},
  };
  tut->mTouchObject = guide;

  // The hints and the ribbon follow the camera above everything. The game stands still while a hint shows, so
  // the panels appear as they are, without an animation.
  eng::GameObject* overlay = node(e, nullptr, "TutorialOverlay", {0, 0, 0}, kLayerMenu);
  overlay->addComponent<game::HudFollower>();
  eng::GameObject* ribbon = node(e, overlay, "TutorialRibbon", {0, 9.4f, -7.f}, kLayerMenu);
  picture(*ribbon, "ui/tutorial_ribbon", {5.f, 1.2f}, 90);
  ribbon->setActive(false);
  tut->mBGObject = ribbon;
  int n = 0;
  for (int stars : kHintStars) {
    const std::string id = std::to_string(++n);
    eng::GameObject* hint = node(e, overlay, "TutorialHint_" + id, {0, 1.f, -8.f}, kLayerMenu);
    picture(*node(e, hint, "Dim", {0, -1.f, 0.2f}, kLayerMenu), "sprite/white", {16.f, 27.f}, 95)->color =
        eng::Color{0.03f, 0.01f, 0.1f, 0.45f};
    picture(*node(e, hint, "Card", {0, 0, 0}, kLayerMenu), "ui/tutorial_hint_" + id, {11.f, 8.f}, 96);
    hint->setActive(false);
    tut->TutorialObjectList.push_back({stars, hint});
  }

  // On the title: a line about the guided run instead of the menu buttons, which wait for the next start.
  if (eng::GameObject* menu = e.find("Title_Menu")) {
    eng::GameObject* banner = node(e, menu, "TutorialBanner", {0, -8.75f, 0}, kLayerUI);
    picture(*banner, "ui/tutorial_banner", {12.f, 2.6f}, 12);
    popIn<game::MoveObjectActiveController>(*banner, 0.2f);
    // It leaves with the title's own pieces at the first touch, sliding off the bottom: the title's slow fade
    // alone left it half there under the guided run's first hint, which holds the game still.
    auto* leave = banner->addComponent<game::MenuGameStartMoveObjectController>();
    leave->mMoveParamList = {
        {{0, -6.f, 0}, 0.45f, 0, Loop::next, 0, Ease::easeInBack},
        {{0, 0, 0}, 0, 0, Loop::End, 0, Ease::linear},
    };
    banner->setActive(false);
    tut->TutorialDispObjectList.push_back(banner);
    for (const char* name :
         {"Lifeup_Button", "Map_Button", "Total_Button", "Hints_Button", "Option_Button", "TutorialButton"})
      if (eng::GameObject* b = menu->find(name)) tut->NotTutorialDispObjectList.push_back(b);
  }
}

}  // namespace content
