#include "game/life/life.h"

namespace game {

int Life::sCount = 0;
int Life::sUpCount = 0;

}  // namespace game
