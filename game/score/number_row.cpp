/*
 * Splits a value into digits by repeated division by ten and looks up each image in
 * ComboNumberManager; without it the sprites stay unchanged.
 */
#include "game/score/number_row.h"

#include "game/score/combo_number_manager.h"

namespace game {

void FillNumberRow(NumberRow& row, int value, bool onesLast) {
  const ComboNumberManager* m = ComboNumberManager::InstanceOrNull();
  const int n = int(row.size());
  for (int i = 0; i < n; ++i) {
    eng::SpriteRenderer* r = row[size_t(onesLast ? n - 1 - i : i)].get();
    if (!r) continue;
    // For 42 in a row of three with onesLast, renderer 2 shows 2, renderer 1 shows 4 and renderer
    // 0 is hidden.
    r->gameObject().setActive(value > 0);
    int d = value % 10;
    if (d < 0) d = -d;
    if (m) r->sprite = m->getNumberSprite(d);
    value /= 10;
  }
}

bool RowShown(const eng::Ref<eng::SpriteRenderer>& r) { return r && r->gameObject().activeSelf(); }

void RemapRow(NumberRow& row, const eng::CloneMap& map) {
  for (auto& r : row) map.fix(r);
}

}  // namespace game
