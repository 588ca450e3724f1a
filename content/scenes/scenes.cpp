#include "content/scenes/scenes.h"

#include "engine/core/engine.h"
#include "game/core/flow.h"

namespace content {

void registerAll(eng::Engine& e) {
  registerPrefabs(e);
  e.registerScene(kBootScene, "Boot", [](eng::Engine& en) { en.createObject("Dummy")->addComponent<game::Dummy>(); });
  e.registerScene(kGameScene, "Game", buildGameScene);
}

void buildGameScene(eng::Engine& e) {
  buildSystems(e);
  buildCameras(e);
  buildTitle(e);
  buildPlayField(e);
  buildHud(e);
}

}  // namespace content
