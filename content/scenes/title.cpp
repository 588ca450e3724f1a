#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/menu/menu_controller.h"
#include "game/runend/restart_controller.h"
#include "game/stage/bar.h"

namespace content {

namespace {

// The title's save reset: a press on the object of this name clears every saved value. It sits under the title
// panel so it goes with the title and never blocks a touch of the run.
void buildSaveResetButton(eng::Engine& e, eng::GameObject* panel) {
  eng::GameObject* reset = e.createObject("SaveResetButton", panel);
  reset->setLayer(kLayerUI);
  // Bottom-right corner, clear of the HUD and of the middle where the first touch of a run lands; captioned so
  // nobody wipes a save by accident.
  const eng::Vec2 size{3.f, 0.8f};
  reset->setLocalPosition({4.6f, -10.4f, 0});
  reset->addComponent<eng::BoxCollider>()->size = {size.x, size.y, 0};
  reset->addComponent<eng::SpriteRenderer>("ui/button_save_reset", size);
}

}  // namespace

void buildTitle(eng::Engine& e) {
  // Everything the UserController looks up by name lives under these.
  e.createObject("MenuObject");

  eng::GameObject* title = e.createObject("Title");
  title->setTag("Title");
  title->setLayer(kLayerUI);
  eng::GameObject* menu = e.createObject("Title_Menu", title);
  menu->setLayer(kLayerUI);
  menu->addComponent<game::MenuController>();
  menu->addComponent<game::TitleRestartStartUp>();  // until the title start-up proper takes the call over
  eng::GameObject* logo = e.createObject("TitleLogo", menu);
  logo->setLayer(kLayerUI);
  logo->setLocalPosition({0, 5.5f, 0});
  logo->addComponent<eng::SpriteRenderer>("ui/title_logo", eng::Vec2{11.f, 5.5f});
  buildSaveResetButton(e, menu);

  eng::GameObject* bar = e.createObject("StartBar");
  bar->setLayer(kLayerUI);
  bar->setLocalPosition({0, -6.f, 0});
  bar->addComponent<game::Bar>();
  bar->addComponent<eng::SpriteRenderer>("ui/start_bar", eng::Vec2{10.f, 1.6f});
}

}  // namespace content
