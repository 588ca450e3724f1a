#include "game/score/result_high_score_counter.h"

namespace game {

void ResultHighScoreCounter::calcCounter() {
  CounterBase::calcCounter();
  eng::GameObject* icon = Icon.get();
  if (!icon) return;
  for (auto& d : NumberObject) {
    if (!d || !d->activeSelf()) continue;
    eng::Vec3 p = d->localPosition();
    p.x -= kIconGap;
    icon->setLocalPosition(p);
    return;
  }
}

}  // namespace game
