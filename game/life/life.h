#pragma once
// The player's lives. The counts are static: one value per process, kept across scene loads.
// So far only the counts and the limits; the damage, markers, purchase and recovery come with the life screen.
#include "game/core/object_base.h"

namespace game {

class Life : public MySingletonObjectBase<Life> {
 public:
  static constexpr int MAXCOUNT = 5;      // lives allowed without any life-limit step
  static constexpr int MAX_UP_COUNT = 5;  // most life-limit steps; also the number of release thresholds

  static int Count() { return sCount; }
  static void Count(int v) { sCount = v; }
  static int UpCount() { return sUpCount; }
  static void UpCount(int v) { sUpCount = v; }

  float InvincibleTime() const { return mInvincibleTime; }
  void InvincibleTime(float v) { mInvincibleTime = v; }

 private:
  float mInvincibleTime = 0;
  static int sCount;
  static int sUpCount;
};

}  // namespace game
