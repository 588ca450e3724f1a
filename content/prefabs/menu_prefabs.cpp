// The menu panels copied under "MenuObject" by the menu navigation. A panel's back button is a direct child of
// the panel root under the name the navigation links to the title; the panel's elements pop in by themselves.
#include "content/prefabs/menu_paths.h"
#include "content/scenes/menu_build.h"
#include "content/scenes/panel_leave.h"
#include "content/scenes/scenes.h"

#include <string>
#include <tuple>
#include "game/menu/button_controller.h"
#include "game/menu/hints_controller.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/menu/option_controller.h"

namespace content {

namespace {

using namespace content::menu;
using eng::Vec2;
using eng::Vec3;

// In front of the field and the HUD, behind the input's touch plane (z -10).
constexpr float kPanelZ = -8.f;
constexpr int kPanelOrder = 100;

void enter(eng::GameObject& o, float delay) {
  popIn<game::MenuStartMoveObjectController>(o, delay)->IsGameStartAnimation = true;
}

}  // namespace

eng::GameObject* buildMenuCard(eng::Engine& e, eng::GameObject& root, const std::string& header) {
  root.setLayer(kLayerMenu);
  // A button that opens another panel (the hints' BACK to the title, BACK to the result) has the navigation
  // remove this copy 0.05 s after the tap, in the middle of its leave animation: the rest of the leave plays on a
  // look-only copy instead of the panel vanishing.
  auto* leave = root.addComponent<PanelLeave>();
  leave->whenDestroyed = true;
  leave->playedWhenDestroyed = 0.05f;
  eng::GameObject* dim = node(e, &root, "Backdrop", {0, 0, kPanelZ + 0.2f}, kLayerMenu);
  picture(*dim, "sprite/white", {16.f, 27.f}, kPanelOrder)->color = eng::Color{0.03f, 0.01f, 0.1f, 0.6f};
  auto* undim = dim->addComponent<game::MenuFinishMoveObjectController>();
  undim->mAlphaParamList = {{-0.6f, 0.18f, 0, Loop::next, 0, Ease::easeInQuad}, {0, 0, 0, Loop::End, 0, Ease::linear}};
  eng::GameObject* card = node(e, &root, "Card", {0, 0.6f, kPanelZ}, kLayerMenu);
  picture(*card, "ui/menu_panel", {11.5f, 15.5f}, kPanelOrder + 1);
  enter(*card, 0);
  // Leaving (when a back button does not remove the copy at once): the card shrinks and fades.
  fadeOut<game::MenuFinishMoveObjectController>(*card);
  eng::GameObject* head = node(e, card, "Header", {0, 6.55f, -0.05f}, kLayerMenu);
  picture(*head, header, {8.4f, 1.9f}, kPanelOrder + 2);
  return card;
}

game::MenuController* buildMenuBackButton(eng::Engine& e, eng::GameObject& root, const std::string& name) {
  game::MenuController* back = menuButton(e, &root, name, {0, -5.9f, kPanelZ - 0.1f}, kLayerMenu, "ui/button_back",
                                          {5.f, 1.6f}, kPanelOrder + 3);
  enter(back->gameObject(), 0.12f);
  fadeOut<game::MenuFinishMoveObjectController>(back->gameObject());
  return back;
}

// The hints: eight pages on a strip that the player drags or steps with the arrows, a dot per page.
game::MenuController* buildHintsPanel(eng::Engine& e, eng::GameObject& root, const std::string& close) {
  buildMenuCard(e, root, "ui/menu_header_hints");
  eng::GameObject* strip = node(e, &root, "HintsStrip", {0, 1.9f, kPanelZ - 0.05f}, kLayerMenu);
  auto* hints = strip->addComponent<game::HintsController>();
  // The strip takes drags over the page area.
  auto* drag = strip->addComponent<eng::BoxCollider>();
  drag->size = {14.f, 10.5f, 0.1f};
  drag->center = {0, -1.f, 0};
  enter(*strip, 0.05f);
  fadeOut<game::MenuFinishMoveObjectController>(*strip);
  for (int i = 1; i <= game::HintsController::kPageCount; ++i) {
    const std::string n = std::to_string(i);
    eng::GameObject* page = node(e, strip, "Hints_0" + n, {0, -1, 0}, kLayerMenu);
    picture(*page, "ui/hint_page_" + n, {9.6f, 10.f}, kPanelOrder + 2);
  }
  eng::GameObject* studs = node(e, strip, "Stud_Button", {0, -6.5f, -0.1f}, kLayerMenu);
  eng::GameObject* off = node(e, studs, "OffButton", {0, 0, 0}, kLayerMenu);
  eng::GameObject* on = node(e, studs, "OnButton", {0, 0, -0.05f}, kLayerMenu);
  for (int i = 1; i <= game::HintsController::kPageCount; ++i) {
    const float x = -3.15f + 0.9f * float(i - 1);
    picture(*node(e, off, "StudOff0" + std::to_string(i), {x, 0, 0}, kLayerMenu), "ui/hint_dot_off", {0.55f, 0.55f},
            kPanelOrder + 3);
    picture(*node(e, on, "StudOn0" + std::to_string(i), {x, 0, 0}, kLayerMenu), "ui/hint_dot_on", {0.55f, 0.55f},
            kPanelOrder + 4);
  }
  // The arrows stand in the margins beside the card (its glow ends 5.75 from the middle, the screen 7), clear of
  // its edge.
  for (auto [name, x, type, art] :
       {std::tuple{"Left", -6.2f, game::HintsController::ButtonType::LEFT, "ui/hint_arrow_left"},
        std::tuple{"Right", 6.2f, game::HintsController::ButtonType::RIGHT, "ui/hint_arrow_right"}}) {
    eng::GameObject* arrow = node(e, strip, name, {x, -1, -0.2f}, kLayerMenu);
    picture(*arrow, art, {1.f, 1.f}, kPanelOrder + 5);
    tapBox(*arrow, {1.3f, 1.6f});
    auto* b = arrow->addComponent<game::HintsButton>();
    b->mController = hints;
    b->mButtonType = type;
  }
  return buildMenuBackButton(e, root, close);
}

// The options: a music and an effects switch, each stored and applied at once; the credits; back.
game::MenuController* buildOptionPanel(eng::Engine& e, eng::GameObject& root, const std::string& close) {
  eng::GameObject* card = buildMenuCard(e, root, "ui/menu_header_option");
  auto* options = root.addComponent<game::OptionController>();
  options->mOnSprite = "ui/switch_on";
  options->mOffSprite = "ui/switch_off";
  struct Row {
    const char* label;
    const char* art;
    const char* name;
    float y;
    eng::Ref<eng::GameObject>* slot;
  };
  for (const Row& r : {Row{"MusicLabel", "ui/option_label_music", "BGM_Switch", 3.4f, &options->mMusicSwitch},
                       Row{"EffectLabel", "ui/option_label_effects", "SE_Switch", 1.0f, &options->mEffectSwitch}}) {
    picture(*node(e, card, r.label, {-2.1f, r.y, -0.05f}, kLayerMenu), r.art, {5.f, 1.3f}, kPanelOrder + 2);
    eng::GameObject* sw = node(e, card, r.name, {3.0f, r.y, -0.1f}, kLayerMenu);
    picture(*sw, "ui/switch_on", {3.2f, 1.45f}, kPanelOrder + 3);
    tapBox(*sw, {3.2f, 1.45f});
    auto* b = sw->addComponent<game::ButtonController>();
    b->mListenerObject = options;
    b->SelectSE = game::SoundManager::SE::SWITCH;
    *r.slot = sw;
  }
  // Leads nowhere in this scene: the navigation loads the credits scene for it.
  menuButton(e, card, "Credits_Button", {0, -2.0f, -0.1f}, kLayerMenu, "ui/button_credits", {5.f, 1.6f},
             kPanelOrder + 3);
  return buildMenuBackButton(e, root, close);
}

namespace {

void registerHintsPanel(eng::Engine& e) {
  e.resources().registerTemplate(kHintsMenuPath, [](eng::Engine& en, eng::GameObject& root) {
    buildHintsPanel(en, root, "Hints_Close_Button");
  });
}

void registerOptionPanel(eng::Engine& e) {
  e.resources().registerTemplate(kOptionMenuPath, [](eng::Engine& en, eng::GameObject& root) {
    buildOptionPanel(en, root, "Close_Button");
  });
}

}  // namespace

void registerMenuPrefabs(eng::Engine& e) {
  registerHintsPanel(e);
  registerOptionPanel(e);
}

}  // namespace content
