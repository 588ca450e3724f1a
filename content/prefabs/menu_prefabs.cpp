// The menu panels copied under "MenuObject" by the menu navigation. A panel's back button is a direct child of
// the panel root under the name the navigation links to the title; the panel's elements pop in by themselves.
#include "content/prefabs/menu_paths.h"
#include "content/scenes/menu_build.h"
#include "content/scenes/scenes.h"
#include "game/menu/menu_move_object_controller.h"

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
  eng::GameObject* dim = node(e, &root, "Backdrop", {0, 0, kPanelZ + 0.2f}, kLayerMenu);
  picture(*dim, "sprite/white", {16.f, 27.f}, kPanelOrder)->color = eng::Color{0.03f, 0.01f, 0.1f, 0.6f};
  eng::GameObject* card = node(e, &root, "Card", {0, 0.6f, kPanelZ}, kLayerMenu);
  picture(*card, "ui/menu_panel", {11.5f, 15.5f}, kPanelOrder + 1);
  enter(*card, 0);
  eng::GameObject* head = node(e, card, "Header", {0, 6.55f, -0.05f}, kLayerMenu);
  picture(*head, header, {8.4f, 1.9f}, kPanelOrder + 2);
  return card;
}

game::MenuController* buildMenuBackButton(eng::Engine& e, eng::GameObject& root, const std::string& name) {
  game::MenuController* back =
      menuButton(e, &root, name, {0, -5.9f, kPanelZ - 0.1f}, kLayerMenu, "ui/button_back", {5.f, 1.6f},
                 kPanelOrder + 3);
  enter(back->gameObject(), 0.12f);
  return back;
}

namespace {

// A screen that is not built yet: its card says so, and its back button returns to the title.
void placeholder(eng::Engine& e, eng::GameObject& root, const std::string& header, const std::string& backName) {
  eng::GameObject* card = buildMenuCard(e, root, header);
  eng::GameObject* text = node(e, card, "Soon", {0, 0.6f, -0.05f}, kLayerMenu);
  picture(*text, "ui/menu_soon", {9.f, 4.1f}, kPanelOrder + 2);
  buildMenuBackButton(e, root, backName);
}

// Each stand-in is its own template: the real screen replaces one registration (the stage map, the life-up shop
// and the total clear are content/prefabs/progress_prefabs.cpp).
void registerHintsPlaceholder(eng::Engine& e) {
  e.resources().registerTemplate(kHintsMenuPath, [](eng::Engine& en, eng::GameObject& root) {
    placeholder(en, root, "ui/menu_header_hints", "Hints_Close_Button");
  });
}

void registerOptionPlaceholder(eng::Engine& e) {
  e.resources().registerTemplate(kOptionMenuPath, [](eng::Engine& en, eng::GameObject& root) {
    placeholder(en, root, "ui/menu_header_option", "Close_Button");
  });
}

}  // namespace

void registerMenuPrefabs(eng::Engine& e) {
  registerHintsPlaceholder(e);
  registerOptionPlaceholder(e);
}

}  // namespace content
