#include "game/runend/result_manager.h"

namespace game {

void ResultManager::InitData(std::int64_t score, std::int64_t coins, std::int64_t starPiece, eng::GameObject* menu) {
  (void)coins;
  (void)starPiece;
  (void)menu;
  LastScore = score;
}

}  // namespace game
