/*
 * The base places the digits first, because the icon's position depends on them.
 */
#include "game/score/result_high_score_counter.h"

namespace game {

void ResultHighScoreCounter::calcCounter() {
  CounterBase::calcCounter();
  PlaceIconLeftOfDigits(Icon.get(), kIconGap);
}

}  // namespace game
