#include "content/scenes/scenes.h"

#include "content/scenes/juice.h"
#include "content/scenes/play_stats.h"
#include "content/scenes/scene_carry.h"

#include "engine/core/engine.h"
#include "game/flow/flow.h"
#include "game/flow/game_action.h"
#include "game/menu/menu_controller.h"

namespace content {

void registerAll(eng::Engine& e) {
  registerPrefabs(e);
  e.registerScene(kBootScene, "Boot", buildBootScene);
  e.registerScene(kGameScene, "Game", buildGameScene);
  e.registerScene(kSplashScene, "Splash", buildSplashScene);
  e.registerScene(kCreditsScene, "Credits", buildCreditsScene);
}

void buildGameScene(eng::Engine& e) {
  buildSystems(e);
  buildCameras(e);
  buildTitle(e);
  buildPlayField(e);
  buildHud(e);
  buildStage(e);
  buildContinue(e);
  buildRestart(e);
  buildTutorial(e);
  buildJuice(e);
  e.createObject("PlayStats")->addComponent<PlayStats>();

  // Editor references of the sequencer: the title's start menu node.
  if (auto* action = e.findObjectOfType<game::NomalGameAction>())
    if (eng::GameObject* menu = e.find("Title_Menu")) action->InitMenu = menu->getComponent<game::MenuController>();
  buildSceneCarry(e);  // last: the old scene's picture lies over everything of this one
}

}  // namespace content
