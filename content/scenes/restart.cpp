// The restart prompt at launch after an interrupted run: a card asking whether to resume, YES and NO buttons, and
// the "touch to resume" line shown after YES until the first play touch. It takes over the title screen, so it
// sits on the UI layer in front of everything. The root stays active (the title start-up finds it by its tag);
// its pieces are shown by RestartController.Init.
#include <string>

#include "content/build_helpers.h"
#include "content/scenes/menu_build.h"
#include "content/scenes/panel_leave.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/runend/restart_controller.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;

eng::GameObject* uiNode(eng::Engine& e, eng::GameObject* parent, const std::string& name, Vec3 pos) {
  eng::GameObject* o = node(e, parent, name, pos);
  o->setLayer(kLayerUI);
  return o;
}

// The prompt's pieces pop in when the title start-up shows them, as the menu panels' do.
void enter(eng::GameObject& o, float delay) {
  menu::popIn<game::MenuStartMoveObjectController>(o, delay)->IsGameStartAnimation = true;
}

game::RestartButton* button(eng::Engine& e, eng::GameObject* parent, const std::string& name, const std::string& art,
                            Vec3 pos, Vec2 size) {
  eng::GameObject* b = uiNode(e, parent, name, pos);
  sprite(*b, art, size, 83);
  pickBox(*b, size);
  enter(*b, 0.12f);
  b->addComponent<PanelLeave>();
  b->setActive(false);
  return b->addComponent<game::RestartButton>();
}

}  // namespace

void buildRestart(eng::Engine& e) {
  eng::GameObject* root = uiNode(e, nullptr, "RestartMenu", {0, 0, 0});
  root->setTag("ContinueMenu");
  auto* rc = root->addComponent<game::RestartController>();

  // Backdrop and card in one: the whole picture dims behind the card.
  eng::GameObject* bg = uiNode(e, root, "RestartBackdrop", {0, 0, 0.4f});
  sprite(*bg, "sprite/white", {16.f, 27.f}, 80)->color = eng::Color{0.02f, 0.01f, 0.08f, 0.6f};
  eng::GameObject* card = uiNode(e, bg, "RestartCard", {0, 0.6f, -0.1f});
  sprite(*card, "ui/restart_panel", {11.5f, 11.5f}, 81);
  enter(*card, 0);
  bg->addComponent<PanelLeave>();
  bg->setActive(false);

  eng::GameObject* announce = uiNode(e, root, "RestartAnnounce", {0, 3.0f, 0.2f});
  sprite(*announce, "ui/restart_announce", {9.6f, 2.4f}, 82);
  enter(*announce, 0.05f);
  announce->addComponent<PanelLeave>();
  announce->setActive(false);

  rc->mYesButton = button(e, root, "Restart_Yes_Button", "ui/restart_yes", {0, 0.1f, 0.1f}, {8.5f, 1.94f});
  rc->mNoButton = button(e, root, "Restart_No_Button", "ui/restart_no", {0, -2.5f, 0.1f}, {8.5f, 1.94f});

  eng::GameObject* touch = uiNode(e, root, "RestartTouchText", {0, 1.5f, 0.1f});
  // Clear until its entrance starts, a frame after yes shows it (drawn whole in that frame otherwise).
  sprite(*touch, "ui/restart_touch", {9.0f, 1.5f}, 82)->color.a = 0;
  // The entrance plays once the prompt it stands in front of has mostly left (its leave takes 0.18 s): at once it
  // printed over the card's question.
  menu::popIn<game::MenuStartMoveObjectController>(*touch, 0.14f)->IsGameStartAnimation = true;
  touch->setActive(false);

  rc->mTouchScreenText = touch;
  rc->mAnnounceText = announce;
  rc->mBg = bg;
  rc->mYesSE = game::SoundManager::SE::DECISION01;
  rc->mNoSE = game::SoundManager::SE::CANCEL01;
}

}  // namespace content
