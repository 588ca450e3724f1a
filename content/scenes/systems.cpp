/*
 * Creates the objects that run the game: one object carrying the manager components, one for
 * input, one for sound, and two cameras that divide the layers between them. The tuning values go
 * from a JSON file straight into the settings component while the managers are being added.
 * Everything is made through the engine passed in, and nothing is kept here.
 */
#include <string>

#include "content/data/table_cache.h"
#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/data_load_manager.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/flow/flow.h"
#include "game/flow/game_action.h"
#include "game/input/user_controller.h"
#include "game/menu/tutorial_manager.h"
#include "game/runend/pause_manager.h"
#include "game/runend/result_manager.h"
#include "game/runend/result_share.h"
#include "game/runend/tips_controller.h"
#include "game/sound/sound_manager.h"
#include "game/swing/my_class_factory.h"

namespace content {

void buildSystems(eng::Engine& e) {
  eng::GameObject* sys = e.createObject("GameSystem");
  sys->addComponent<game::EventManager>();
  sys->addComponent<game::DataLoadManager>();
  sys->addComponent<game::NomalGameAction>()->ResultMenu = e.resources().loadTemplate(kResultMenuPath);
  sys->addComponent<game::NomalGameManager>();
  sys->addComponent<game::MyClassFactory>();
  sys->addComponent<game::DebugManager>();
  sys->addComponent<game::SaveData>();
  // The pointer is kept because the JSON is loaded into this same component below.
  auto* gs = sys->addComponent<game::Gamesetting>();
  const std::string path = e.resources().findFile("data/gamesetting", ".json");
  if (path.empty()) {
    eng::log::warn("data/gamesetting.json is missing; the tuning defaults are used");
  } else {
    // Errors are logged by the loader; the fields concerned keep their defaults.
    (void)loadGamesettingCached(path, *gs);
  }
  // buildTutorial looks this component up by type and returns without building anything when it is
  // absent, so the systems have to be built first.
  sys->addComponent<game::TutorialManager>();
  sys->addComponent<game::PauseManager>();
  sys->addComponent<game::TipsController>();
  sys->addComponent<game::ResultManager>();
  sys->addComponent<game::Ranking>();

  // The input reads at z = -10 and casts its menu ray along its forward axis (+z) into the scene.
  eng::GameObject* input = e.createObject("UserController");
  input->setLocalPosition({0, 0, -10});
  input->addComponent<game::UserController>();

  eng::GameObject* sound = e.createObject("SoundManager");
  sound->addComponent<game::SoundManager>();
}

void buildCameras(eng::Engine& e) {
  eng::GameObject* main = e.createObject("Main Camera");
  main->setTag("MainCamera");
  main->setLocalPosition({0, 0, -10});
  auto* cam = main->addComponent<eng::Camera>();
  cam->clearColor = true;
  cam->background = eng::Color::rgba8(10, 12, 40);
  // All layers but UI and menu: the camera below draws the first, the one made in buildTitle the
  // second.
  cam->cullingMask = ~((1u << kLayerUI) | (1u << kLayerMenu));
  cam->depth = 0;

  eng::GameObject* ui = e.createObject("UICamera");
  ui->setLocalPosition({0, 0, -10});
  auto* uic = ui->addComponent<eng::Camera>();
  uic->cullingMask = 1u << kLayerUI;
  // Drawn over the main camera's 0 and under the menu camera's 2.
  uic->depth = 1;
}

}  // namespace content
