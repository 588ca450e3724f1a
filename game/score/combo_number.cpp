/*
 * Lays out a pop-up's two numbers from their ones digit leftwards, holds it for 0.7 s, then hides
 * it, runs the callback and destroys the object.
 */
#include "game/score/combo_number.h"

#include "engine/core/engine.h"

namespace game {

namespace {
void setX(eng::SpriteRenderer& r, float x) {
  eng::Vec3 p = r.gameObject().localPosition();
  p.x = x;
  r.gameObject().setLocalPosition(p);
}
}  // namespace

void ComboNumber::remapRefs(const eng::CloneMap& map) {
  RemapRow(NumberSprite, map);
  RemapRow(ComboNumberSprite, map);
  map.fix(PlusSprite);
  map.fix(ComboSprite);
}

void ComboNumber::ComboNumSet(int comboCount) {
  FillNumberRow(ComboNumberSprite, comboCount, false);
  float x = -0.43f;
  // The ones come first in this row, so 12 puts the 2 at -0.43 and the 1 at -0.68.
  for (auto& r : ComboNumberSprite) {
    if (!RowShown(r)) continue;
    setX(*r, x);
    x -= 0.25f;
  }
}

eng::Task ComboNumber::StartDispNumber(int comboCount, int PlusNumCount, std::function<void()> callback) {
  eng::Ref<ComboNumber> self(this);
  ComboNumSet(comboCount);
  gameObject().setActive(true);
  FillNumberRow(NumberSprite, PlusNumCount, true);
  float x = 0;
  for (int i = int(NumberSprite.size()) - 1; i >= 0; --i) {
    auto& r = NumberSprite[size_t(i)];
    if (!RowShown(r)) continue;
    setX(*r, x);
    x -= 0.25f;
  }
  // x is now one step past the leftmost digit: for 12 the digits sit at 0 and -0.25, the plus at
  // -0.5.
  if (eng::SpriteRenderer* p = PlusSprite.get()) setX(*p, x);
  co_await eng::WaitSeconds{0.7};
  // The pop-up can be destroyed during the wait, so it is reached only through the weak reference
  // from here on.
  ComboNumber* me = self.get();
  if (!me) co_return;
  me->gameObject().setActive(false);
  if (callback) callback();
  me->engine().destroy(&me->gameObject());
}

}  // namespace game
