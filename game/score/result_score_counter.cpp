/*
 * The icon is placed after the base has moved the digits.
 */
#include "game/score/result_score_counter.h"

namespace game {

void ResultScoreCounter::calcCounter() {
  CounterBase::calcCounter();
  PlaceIconLeftOfDigits(Icon.get(), kIconGap);
}

}  // namespace game
