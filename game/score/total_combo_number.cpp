/*
 * Centres a row of digits and runs the score pop-up through show, wait, callback and destruction.
 * CentreNumberRow works on shown digits only, so it has to follow FillNumberRow.
 */
#include "game/score/total_combo_number.h"

#include "engine/core/engine.h"

namespace game {

void CentreNumberRow(NumberRow& row, bool higherPriority) {
  int n = 0;
  for (auto& r : row)
    if (RowShown(r)) ++n;
  // Three digits start at -0.375 + 0.1 = -0.275 and continue at -0.025 and 0.225.
  const float left = float(n) * -0.25f * 0.5f + 0.1f;
  float z = !row.empty() && row[0] ? row[0]->gameObject().localPosition().z : 0.f;
  int k = 0;
  for (auto& r : row) {
    if (!RowShown(r)) continue;
    // Depth builds up from the first renderer's z, so neighbouring digits never share a depth.
    z += higherPriority ? 0.1f : -0.1f;
    eng::GameObject& o = r->gameObject();
    o.setLocalPosition({left + float(k) * 0.25f, o.localPosition().y, z});
    ++k;
  }
}

eng::Task TotalComboNumber::StartDispNumber(int comboCount, std::function<void()> callback) {
  eng::Ref<TotalComboNumber> self(this);
  gameObject().setActive(true);
  FillNumberRow(NumberSprite, comboCount, true);
  CentreNumberRow(NumberSprite, mIsHigherPriority);
  co_await eng::NextFrame{};
  co_await eng::WaitSeconds{0.7};
  TotalComboNumber* me = self.get();
  if (!me) co_return;
  me->gameObject().setActive(false);
  if (callback) callback();
  me->engine().destroy(&me->gameObject());
}

}  // namespace game
