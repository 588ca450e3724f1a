#include "game/score/clear_bonus_manager.h"

namespace game {

void ClearBonusManager::onSingletonCreate() { mToken = 0; }

}  // namespace game
