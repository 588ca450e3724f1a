#pragma once
// A planet: a hazard until it is cleared, then a star marker. It is cleared when the character's clear line
// rises across the planet's while swinging upward, after the anchor touched this planet during the current
// anchor. Clears within one anchor count as a combo.
#include <cstdint>

#include "game/core/damage_base.h"

namespace game {

class PlanetObject : public DamageBase {
 public:
  ENG_CLONEABLE(PlanetObject)
  eng::Ref<eng::GameObject> ClearStarObject;    // shown after a plain clear
  eng::Ref<eng::GameObject> RainbowStarObject;  // shown after a clear within a combo
  float DamageCollidHigh = 0;                   // circle radius or box height of the own collider
  eng::Ref<eng::Collider2D> Coll;
  bool misHitAnchor = false;         // the anchor touched this planet since the last anchor was set
  bool misCharaBottomStart = false;  // the character's clear line was at or below this one since then

  // True when the anchor touched a planet that is already a plain clear star. Kept up to date by every change
  // of its two inputs, so it reads like a field.
  bool IsChangeRainbowThisLoop = false;

  float GetClearPosY() const;
  void ComboSE(int count);
  // Called once at the moment of clearing, before any star is added.
  virtual void Clear(std::int64_t starBonus) { (void)starBonus; }

  void StartSetAnchor(GameEventArgs* e) override;
  void onStart() override;
  void update() override;
  void onTriggerStay(eng::Collider2D& other) override;

  // The star marker templates (the background controller's, when the scene has one).
  static eng::GameObject* StarPrefab(eng::Engine& e);
  static eng::GameObject* RainbowPrefab(eng::Engine& e);

 protected:
  void DoClear();
  void RefreshRainbowFlag();
};

}  // namespace game
