#include "content/scenes/scenes.h"
#include "engine/core/engine.h"

namespace content {

void buildPlayField(eng::Engine& e) {
  eng::GameObject* player = e.createObject("Player");
  player->setTag("Player");
}

}  // namespace content
