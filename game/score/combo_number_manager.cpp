#include "game/score/combo_number_manager.h"

#include "engine/core/engine.h"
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
  static const std::string none;
  return num >= 0 && num < 10 ? numberSprites[size_t(num)] : none;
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
}

void ComboNumberManager::TotalComboCountDisp(int count, eng::Vec3 pos) {
  eng::GameObject* tmpl = TotalNumberPrefab.get();
  if (!tmpl) return;
  eng::GameObject* o = Spawn(tmpl, pos, -30.f);
  if (auto* c = o->getComponentInChildren<TotalComboNumber>(true)) startTask(c->StartDispNumber(count, [] {}));
}

void ComboNumberManager::HighScoreDisp(int count, eng::Vec3 pos) {
  eng::GameObject* tmpl = HighScoreNumberPrefab.get();
  if (!tmpl) return;
  eng::GameObject* o = Spawn(tmpl, pos, -30.f);
  if (auto* c = o->getComponentInChildren<HighScoreNumber>(true))
    startTask(c->StartDispNumber(count, isHighScoreFlag, [] {}));
  isHighScoreFlag = false;
}

}  // namespace game
