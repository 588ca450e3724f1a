/*
 * Spawns a pop-up from a template as a child of this manager, starts the task that fills in its
 * digits, then lifts it clear of its siblings. Being children of one object is what lets KeepClear
 * find the other pop-ups. The templates are loaded in onStart, and a display call without its
 * template does nothing.
 */
#include "game/score/combo_number_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/score/combo_number.h"
#include "game/score/high_score_number.h"
#include "game/score/total_combo_number.h"

namespace game {

void ComboNumberManager::onSingletonCreate() { isHighScoreFlag = true; }

void ComboNumberManager::onStart() {
  ObjectBaseCore::onStart();
  eng::Resources& res = engine().resources();
  NumberPrefab = res.loadTemplate("prefab/common/ComboNumber");
  TotalNumberPrefab = res.loadTemplate("prefab/common/TotalComboNumber");
  HighScoreNumberPrefab = res.loadTemplate("prefab/common/HighScoreNumber");
}

const std::string& ComboNumberManager::getNumberSprite(int num) const {
  // The result is a reference, so the empty answer for a number outside 0..9 must outlive the
  // call.
  static const std::string none;
  return num >= 0 && num < 10 ? numberSprites[size_t(num)] : none;
}

namespace {

// The world rectangle covered by what an object and its descendants show; `any` false when nothing shows.
struct Box {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool any = false;
};

void addShown(const eng::GameObject& o, Box& box) {
  // An inactive object hides its whole subtree, so its children are skipped too.
  if (!o.activeSelf()) return;
  if (const auto* r = o.getComponent<eng::SpriteRenderer>(); r && r->enabled() && !r->sprite.empty()) {
    const eng::Vec3 p = o.position(), s = o.lossyScale();
    const float w = r->size.x * std::fabs(s.x), h = r->size.y * std::fabs(s.y);
    // The pivot is a fraction of the size: width 2, pivot 0.5 and position 3 cover 2 to 4.
    const float l = p.x - r->pivot.x * w, b = p.y - r->pivot.y * h;
    // The first sprite sets the box outright; merging with the initial zeros would stretch it to
    // the world origin.
    if (!box.any) box = {l, b, l + w, b + h, true};
    box.left = std::min(box.left, l);
    box.bottom = std::min(box.bottom, b);
    box.right = std::max(box.right, l + w);
    box.top = std::max(box.top, b + h);
  }
  for (const eng::GameObject* ch : o.children()) addShown(*ch, box);
}

Box shownBox(const eng::GameObject& o) {
  Box box;
  addShown(o, box);
  return box;
}

bool isPopup(const eng::GameObject& o) {
  return o.getComponent<ComboNumber>() || o.getComponent<TotalComboNumber>() || o.getComponent<HighScoreNumber>();
}

}  // namespace

// Planets cleared together sit close (a cluster is cleared in one swing), and their pop-ups at the planets'
// positions would print one number into the other ("9" and "2 COMBO!" read as "92 COMBO!"). A pop-up that would
// cover one still showing moves up until it clears it; one with nothing in the way stays at its planet.
void ComboNumberManager::KeepClear(eng::GameObject& popup) {
  constexpr float kGap = 0.1f;
  // A lift can bring the pop-up against another one higher up, so the test is repeated, at most 8
  // times.
  for (int round = 0; round < 8; ++round) {
    const Box mine = shownBox(popup);
    if (!mine.any) return;
    float lift = 0;
    for (const eng::GameObject* other : gameObject().children()) {
      // Finished pop-ups can still be among the children while awaiting destruction, and must not
      // push new ones up.
      if (other == &popup || other->isDestroying() || !other->activeSelf() || !isPopup(*other)) continue;
      const Box b = shownBox(*other);
      if (!b.any || b.right <= mine.left || mine.right <= b.left || b.top <= mine.bottom || mine.top <= b.bottom)
        continue;
      // With another top at 1.0 and this bottom at 0.6, the lift is 0.5, leaving the 0.1 gap. The
      // largest lift of the round wins.
      lift = std::max(lift, b.top + kGap - mine.bottom);
    }
    if (lift <= 0) return;
    eng::Vec3 p = popup.position();
    p.y += lift;
    popup.setPosition(p);
  }
}

eng::GameObject* ComboNumberManager::Spawn(eng::GameObject* tmpl, eng::Vec3 pos, float z) {
  eng::GameObject* o = engine().instantiate(*tmpl, &gameObject());
  o->setPosition({pos.x, pos.y, z});
  return o;
}

void ComboNumberManager::ComboCountDisp(int comboCount, int count, eng::Vec3 pos) {
  eng::GameObject* tmpl = NumberPrefab.get();
  if (!tmpl) return;
  eng::GameObject* o = Spawn(tmpl, pos, -10.f);
  if (auto* c = o->getComponentInChildren<ComboNumber>(true)) startTask(c->StartDispNumber(comboCount, count, [] {}));
  // Measures the digits shown, so it has to come after the task has laid them out.
  KeepClear(*o);
}

void ComboNumberManager::TotalComboCountDisp(int count, eng::Vec3 pos) {
  eng::GameObject* tmpl = TotalNumberPrefab.get();
  if (!tmpl) return;
  eng::GameObject* o = Spawn(tmpl, pos, -30.f);
  if (auto* c = o->getComponentInChildren<TotalComboNumber>(true)) startTask(c->StartDispNumber(count, [] {}));
  KeepClear(*o);
}

void ComboNumberManager::HighScoreDisp(int count, eng::Vec3 pos) {
  eng::GameObject* tmpl = HighScoreNumberPrefab.get();
  if (!tmpl) return;
  eng::GameObject* o = Spawn(tmpl, pos, -30.f);
  if (auto* c = o->getComponentInChildren<HighScoreNumber>(true))
    startTask(c->StartDispNumber(count, isHighScoreFlag, [] {}));
  KeepClear(*o);
  // Cleared only after the flag was handed to the pop-up; a missing template returns earlier and
  // leaves it set.
  isHighScoreFlag = false;
}

}  // namespace game
