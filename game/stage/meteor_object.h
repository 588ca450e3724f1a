#pragma once
// A meteor: starts on the upper half circle of radius 25 around the character, flies back across the point
// where she stood at a constant per-frame speed, and removes itself after a fixed lifetime.
#include "game/core/damage_base.h"
#include "game/stage/stage_object_manager.h"

namespace game {

class MeteorObject : public DamageBase {
 public:
  ENG_CLONEABLE(MeteorObject)
  eng::Vec3 spd{0, 0, 0};  // world units per frame
  float mLimitTime = 0;    // seconds left
  bool mIsplaidSE = false;

  // Driven by the global tuning values (the test field).
  void Initialize();
  // Driven by an area's parameters (the stage generator with offset 0, the stop penalty with its own).
  void Initialize(const StageObjectManager::StargeParameter& param, float OffsetPosZ);

  void update() override;

 private:
  void SetUp(float limit, float zOffset, float spdMin, float spdMax, float sizeMin, float sizeMax);
};

}  // namespace game
