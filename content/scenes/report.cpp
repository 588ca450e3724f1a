#include "content/scenes/report.h"

#include "engine/core/engine.h"
#include "game/runend/result_manager.h"

namespace content {

void fillReport(eng::Engine& e, nlohmann::json& game) {
  game["scene"] = e.sceneIndex();
  if (game::ResultManager::LastScore >= 0) game["resultScore"] = game::ResultManager::LastScore;
}

}  // namespace content
