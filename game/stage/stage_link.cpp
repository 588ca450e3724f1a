/*
 * Offers free functions that look up planets, DamageBase components and the background controller.
 * A null object or an absent root or controller is answered with false, null or an empty name, and
 * SetBGMove then does nothing.
 */
#include "game/swing/stage_link.h"

#include "engine/core/engine.h"

#include "game/core/damage_base.h"
#include "game/stage/planet_object.h"

#include "game/stage/bg_controller.h"

namespace game {

bool AnyPlanetChangesRainbowThisLoop(eng::Engine& e) {
  eng::GameObject* root = e.findWithTag("MapRoot");
  if (!root) return false;
  return root->anyComponentInChildren<PlanetObject>([](const PlanetObject& p) { return p.IsChangeRainbowThisLoop; });
}

DamageBase* DamageBaseOn(eng::GameObject* o) { return o ? o->getComponent<DamageBase>() : nullptr; }

DamageBase* DamageBaseOf(eng::GameObject* contacted) {
  if (!contacted) return nullptr;
  // The parent wins even when the contacted object has a DamageBase too, so a hit on a child
  // collider is credited to the object above it.
  if (DamageBase* d = DamageBaseOn(contacted->parent())) return d;
  return DamageBaseOn(contacted);
}

std::string DamageObjectName(DamageBase* d) { return d ? d->gameObject().name() : std::string(); }

// On false clearPosY keeps its old value, so test the result before using it.
bool PlanetClearPosY(eng::GameObject* o, float& clearPosY) {
  PlanetObject* p = o ? o->getComponentInChildren<PlanetObject>() : nullptr;
  if (!p) return false;
  clearPosY = p->GetClearPosY();
  return true;
}

void SetBGMove(bool on) {
  if (BGController* bg = BGController::InstanceOrNull()) bg->IsStartBGMove(on);
}

bool BGMoving() {
  BGController* bg = BGController::InstanceOrNull();
  return bg && bg->mIsStartBGMove;
}

}  // namespace game
