#pragma once
// A damaging gimmick of the field. Removed with its template instance once far below the anchor.
#include "game/core/damage_base.h"

namespace game {

class GimmickDamageObject : public DamageBase {
 public:
  ENG_CLONEABLE(GimmickDamageObject)
  void update() override;
};

// Destroys `o`'s parent (the template instance) when `o` is more than DestroyPlanetPosY below the anchor.
void DestroyRootBelowAnchor(eng::GameObject& o);

}  // namespace game
