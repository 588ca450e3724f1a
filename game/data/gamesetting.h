#pragma once
// Every tuning value of the game, with the component's own defaults (declared in gamesetting_values.h). The
// scene overrides them from content/data/gamesetting.json. Fields are public so the scene builder can author
// them; game code reads them through the properties (no underscore). Only MapRootMoveSpeed is written at run time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/core/object_base.h"
#include "game/data/gamesetting_values.h"

namespace game {

class SaveData;

class Gamesetting : public MySingletonObjectBase<Gamesetting> {
 public:
  // ---- fields, with the component's defaults (the table in gamesetting_values.h) ----
#define GAMESETTING_FIELD(Type, Name, Default, Check) Type _##Name = Default;
  GAMESETTING_VALUES(GAMESETTING_FIELD, GAMESETTING_FIELD)
#undef GAMESETTING_FIELD

  // ---- properties ----
#define GAMESETTING_PROPERTY(Type, Name, Default, Check) \
  setting::Property<Type> Name() const { return _##Name; }
#define GAMESETTING_NO_PROPERTY(Type, Name, Default, Check)
  GAMESETTING_VALUES(GAMESETTING_PROPERTY, GAMESETTING_NO_PROPERTY)
#undef GAMESETTING_PROPERTY
#undef GAMESETTING_NO_PROPERTY

  // The properties whose name or type differs from their field's.
  bool IsUserActionExpendLife() const { return _UserActionExpendLife; }
  float ContinueInvicibleTime() const { return _ContinueInvincibleTime; }
  float TutorialEndStageID() const { return float(_TutorialEndStageID); }
  // Parsed as decimal 64-bit; text that is not a number reads as 0.
  std::int64_t DebugTotalScore() const;
  std::int64_t DebugHighScore() const;
  // The only value written at run time: the pause button's game speed.
  void MapRootMoveSpeed(float v) { _MapRootMoveSpeed = v; }

  // ---- list accessors (zero-based) ----
  // An index outside the list is the caller's fault: it is logged, and the threshold accessors then answer a
  // value that can never be reached, IsWarpStage false, so the game carries on.
  int GetLimitLifeReleaseStartNum(int idx) const;
  int GetPlanetRankUpScore(int idx) const;
  bool IsWarpStage(int idx) const;
  // 0 for an empty list.
  int GetLoginBonusCoin(int idx) const;
  int GetLoginBonusStar(int idx) const;
  // Clamped from above: the last price holds for every later stage. 0 (logged) for an empty list.
  int GetContinueNeedCoinList(int idx) const;

  // The debug overrides of the save data. Applied at most once per process, and only while IsDebug is on;
  // returns whether they were applied now.
  bool ApplyDebugOverrides(SaveData& save) const;
  static bool DebugOverridesApplied() { return sDebugOverridesApplied; }
  // Forgets that the overrides ran (a fresh process, or a test).
  static void ResetDebugOverridesApplied() { sDebugOverridesApplied = false; }

 private:
  static inline bool sDebugOverridesApplied = false;
};

}  // namespace game
