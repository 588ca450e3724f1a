// The title screen: the "Title_Menu" panel with the logo, the marks and the menu buttons, the touch prompt, the
// start bar and the save reset; the menu camera that draws the menu panels on top of everything; the fade overlay.
#include "content/prefabs/menu_paths.h"
#include "content/scenes/juice.h"
#include "content/scenes/menu_build.h"
#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "game/menu/button_controller.h"
#include "game/menu/fade.h"
#include "game/menu/menu_game_start_move_object_controller.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/score/hud_follower.h"
#include "game/stage/bar.h"

namespace content {

namespace {

using namespace content::menu;
using eng::Vec2;
using eng::Vec3;

constexpr int kTitleOrder = 10;

// Every title element pops in whenever the title is shown (again), fades out when a panel opens over it, and
// leaves the screen when the first touch starts the run.
// The slide away when the first play touch dismisses the title.
void leaveBy(eng::GameObject& o, Vec3 by) {
  auto* leave = o.addComponent<game::MenuGameStartMoveObjectController>();
  leave->mMoveParamList = {
      {by, 0.45f, 0, Loop::next, 0, Ease::easeInBack},
      {{0, 0, 0}, 0, 0, Loop::End, 0, Ease::linear},
  };
}

void titleAnimations(eng::GameObject& o, float delay, Vec3 leaveVec) {
  popIn<game::MoveObjectActiveController>(o, delay);
  fadeOut<game::MenuFinishMoveObjectController>(o);
  leaveBy(o, leaveVec);
}

// The save reset: a press on the object of this name clears every saved value. Bottom-right corner, clear of the
// middle where the first touch of a run lands, and captioned so nobody wipes a save by accident.
void buildSaveResetButton(eng::Engine& e, eng::GameObject* panel) {
  const Vec2 size{3.f, 0.8f};
  eng::GameObject* reset = node(e, panel, "SaveResetButton", {4.6f, -11.3f, 0}, kLayerUI);
  tapBox(*reset, size);
  picture(*reset, "ui/button_save_reset", size, kTitleOrder);
  titleAnimations(*reset, 0.35f, {0, -3, 0});
}

// The guided first run again: the input reloads the game scene when this button's reaction is over.
void buildTutorialButton(eng::Engine& e, eng::GameObject* panel) {
  const Vec2 size{3.f, 0.8f};
  eng::GameObject* b = node(e, panel, "TutorialButton", {-4.6f, -11.3f, 0}, kLayerUI);
  tapBox(*b, size);
  picture(*b, "ui/button_tutorial", size, kTitleOrder);
  b->addComponent<game::ButtonController>();
  titleAnimations(*b, 0.35f, {0, -3, 0});
}

struct TitleButton {
  const char* name;
  const char* art;
  const char* panel;  // the template the button opens
};

void buildMenuButtons(eng::Engine& e, eng::GameObject* panel) {
  const TitleButton buttons[] = {
      {"Lifeup_Button", "ui/title_btn_lifeup", kLifeUpMenuPath},
      {"Map_Button", "ui/title_btn_map", kStageMapPath},
      {"Total_Button", "ui/title_btn_record", kTotalClearMenuPath},
      {"Hints_Button", "ui/title_btn_hints", kHintsMenuPath},
      {"Option_Button", "ui/title_btn_option", kOptionMenuPath},
  };
  const Vec2 size{2.45f, 2.86f};
  const float y = -8.75f;
  for (int i = 0; i < 5; ++i) {
    const TitleButton& b = buttons[i];
    const float x = -5.3f + 2.65f * float(i);
    game::MenuController* m = menuButton(e, panel, b.name, {x, y, 0}, kLayerUI, b.art, size, kTitleOrder);
    m->GoToNextMenu = e.resources().loadTemplate(b.panel);
    const Vec3 away{0, -6, 0};  // clear of the bottom edge
    titleAnimations(m->gameObject(), 0.12f + 0.05f * float(i), away);
    if (std::string_view(b.name) == "Total_Button") {
      // The total-clear screen has a new planet level to show.
      eng::GameObject* badge = node(e, panel, "Total_ex", {x + 0.85f, y + 1.3f, -0.1f}, kLayerUI);
      picture(*badge, "ui/mark_new", {1.5f, 0.88f}, kTitleOrder + 2);
      auto* pulse = badge->addComponent<game::MoveObjectActiveController>();
      pulse->mScaleParamList = {
          {{1.15f, 1.15f, 0}, 0.4f, 0, Loop::next, 0, Ease::easeInOutSine},
          {{1, 1, 0}, 0.4f, 0, Loop::Reverse, 0, Ease::easeInOutSine},
      };
      // Back in with its button each time the title shows: a panel opened from the title faded it out.
      pulse->mAlphaParamList = {
          {0, 0, 0.12f + 0.05f * float(i), Loop::Init, 0, Ease::linear},
          {1, 0.2f, 0, Loop::next, 0, Ease::easeOutQuad},
          {0, 0, 0, Loop::End, 0, Ease::linear},
      };
      fadeOut<game::MenuFinishMoveObjectController>(*badge);
      leaveBy(*badge, away);  // with its button, not left standing over the field
    }
  }
}

void buildTouchPrompt(eng::Engine& e, eng::GameObject* panel) {
  // A finger tapping beside the start bar, again each time the title shows. The tapping moves the picture inside
  // the node that comes and goes: on one object the tap's loop and the leave's slide both set the position, and
  // the finger stayed by the bar, fading with the title, while the rest of the title had gone.
  eng::GameObject* hand = node(e, panel, "Touch to Swing", {3.9f, -6.7f, -0.1f}, kLayerUI);
  titleAnimations(*hand, 0.5f, {0, -8, 0});  // off the bottom edge, not over the field
  eng::GameObject* finger = node(e, hand, "Finger", {0, 0, 0}, kLayerUI);
  picture(*finger, "ui/touch_hand", {1.7f, 1.7f}, kTitleOrder + 3);
  auto* tap = finger->addComponent<game::MoveObjectActiveController>();
  tap->mMoveParamList = {
      {{-0.25f, 0.35f, 0}, 0.35f, 0.1f, Loop::next, 0, Ease::easeOutQuad},
      {{0.25f, -0.35f, 0}, 0.25f, 0.3f, Loop::Loop, 0, Ease::easeInQuad},
  };

  // A star turning slowly above the logo.
  eng::GameObject* star = node(e, panel, "Title_Star", {-4.6f, 9.1f, -0.1f}, kLayerUI);
  picture(*star, "ui/title_star", {1.6f, 1.6f}, kTitleOrder + 1);
  titleAnimations(*star, 0.2f, {0, 6, 0});
  auto* spin = star->addComponent<game::MoveObjectActiveController>();
  spin->mRotationParamList = {{40.f, 0, 0, Loop::next, 0, Ease::linear}};
}

}  // namespace

void buildTitle(eng::Engine& e) {
  // Menu panels are copied under this object; it follows the main camera (the one the touch input maps with) so
  // a panel opened after the climb is where the taps land.
  eng::GameObject* menuRoot = e.createObject("MenuObject");
  menuRoot->addComponent<game::HudFollower>();

  // The menu camera draws the panels above the field, the HUD and the title; it follows the main camera too.
  eng::GameObject* menuCam = e.createObject("MenuCamera");
  menuCam->setLocalPosition({0, 0, -10});
  auto* cam = menuCam->addComponent<eng::Camera>();
  cam->cullingMask = 1u << kLayerMenu;
  cam->depth = 2;
  menuCam->addComponent<game::HudFollower>();

  eng::GameObject* title = e.createObject("Title");
  title->setTag("Title");
  title->setLayer(kLayerUI);
  eng::GameObject* menu = node(e, title, "Title_Menu", {0, 0, 0}, kLayerUI);
  // The node the first play touch dismisses the title through (it has no tap box of its own).
  menu->addComponent<game::MenuController>();
  auto* leave = menu->addComponent<game::MenuGameStartMoveObjectController>();
  // The start-up sets the time of the first step (1 s, or at once when a saved run is resumed).
  leave->mAlphaParamList = {{-1, 1.f, 0, Loop::next, 0, Ease::easeInQuad}, {0, 0, 0, Loop::End, 0, Ease::linear}};

  eng::GameObject* logo = node(e, menu, "TitleLogo", {0, 6.f, 0}, kLayerUI);
  picture(*logo, "ui/title_logo", {11.f, 5.5f}, kTitleOrder);
  titleAnimations(*logo, 0, {0, 9, 0});
  eng::GameObject* hard = node(e, menu, "Hard_mode", {0, 2.75f, 0}, kLayerUI);
  picture(*hard, "ui/mark_hard", {4.6f, 1.1f}, kTitleOrder + 1);
  titleAnimations(*hard, 0.08f, {0, 9, 0});

  buildTouchPrompt(e, menu);
  buildMenuButtons(e, menu);
  buildTutorialButton(e, menu);
  buildSaveResetButton(e, menu);

  eng::GameObject* bar = e.createObject("StartBar");
  bar->setLayer(kLayerUI);
  bar->setLocalPosition({0, -6.f, 0});
  bar->addComponent<game::Bar>();
  bar->addComponent<eng::SpriteRenderer>("ui/start_bar", eng::Vec2{10.f, 1.6f});
  // The bar itself stays until the music has faded; its picture goes with the title when a panel or the
  // restart prompt takes the title's place.
  auto* barLook = bar->addComponent<FadeOnFirstAnchor>();
  barLook->showWith = menu;
  barLook->showWithLeave = leave;

  // The fade overlay: clear unless a fade runs.
  eng::GameObject* fade = node(e, nullptr, "Fade", {0, 0, -9.5f}, kLayerMenu);
  fade->addComponent<game::HudFollower>();
  picture(*fade, "sprite/white", {16.f, 27.f}, 1000)->color = eng::Color{0, 0, 0, 0};
  fade->addComponent<game::Fade>();
}

}  // namespace content
