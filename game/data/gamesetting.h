#pragma once
// Every tuning value of the game, with the component's own defaults. The scene overrides them from
// content/data/gamesetting.json. Fields are public so the scene builder can author them; game code reads them
// through the properties (no underscore). Only MapRootMoveSpeed is written at run time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/core/object_base.h"
#include "game/sound/sound_ids.h"

namespace game {

class SaveData;

class Gamesetting : public MySingletonObjectBase<Gamesetting> {
 public:
  // ---- swing, touch and camera ----
  float _GravityScale = 1.5f;
  float _AnchorDistMax = 2.5f;
  float _AnchorDistMin = 0.5f;
  float _RotationSpeedMax = 10.f;
  float _RotationSpeedMin = 2.f;
  float _ReleaseAnchorAfterSpeed = 15.f;
  bool _HitWallReleaseAnchor = true;
  bool _ReverseRotation = false;
  float _UseAnchorGravityScale = 0.f;
  bool _RealRotation = false;
  bool _CheckUpDownRotation = false;
  bool _TestControl = false;
  float _ShrinkRoopTouchingTime = 0.2f;
  float _ShrinkRoopSpeed = 0.1f;
  float _CharacterVecLeft = 180.f;
  float _CharacterVecRight = 90.f;
  bool _isSwingOneLoop = false;
  float _CharacterStarClearOffsetY = 0.f;
  float _ScreenTouchWidth = 7.f;
  float _ScreenEdgeTouchSize = 30.f;
  float _CameraOffsetY = 1.f;

  // ---- lives, damage and invincibility ----
  int _InitLife = 10;
  int _NormalDamage = 1;
  bool _UserActionExpendLife = false;
  float _InvincibleTime = 5.f;
  float _ContinueInvincibleTime = 0.f;
  float _InvicibleIntervalTime = 0.2f;
  float _RecoveryIntervalTime = 0.f;
  SoundSE _RecoveryLifeSE = SoundSE::BUY;
  float _GameOverWaitTime = 3.f;

  // ---- coins, purchases and rewards ----
  int _UseCoin = 1;
  int _MaxCoin = 999;
  eng::Color _CoinColor{1, 0, 0, 1};
  eng::Color _MaxCoinColor{1, 0, 0, 1};
  int _CoinPlanetGetCoinNum = 5;
  int _StarPiecePlanetPercent = 50;
  int _AdsGiveCoin = 20;
  int _ContinueMaxCount = 1;
  int _AdsContinueLifeNum = 1;
  int _CoinContinueLifeNum = 1;
  std::vector<int> _ContinueNeedCoinList;
  std::vector<int> _LimitLifeReleaseStartNum;
  std::vector<int> _LoginBonusCoinList;
  std::vector<int> _LoginBonusStarList;
  int _LifeUpAdsViewIntervalTime = 1;  // minutes
  int _ResultAdsViewIntervalTime = 1;  // minutes

  // ---- stage field, hazards and backgrounds ----
  int _MapObjectMax = 50;
  float _MapObjectSclMin = 0.2f;
  float _MapObjectSclMax = 0.8f;
  float _MapObjectDistMin = 3.f;
  float _MapObjectDistMax = 8.f;
  float _MapObjectSize = 1.f;
  float _MapObjectPosXMax = 5.5f;
  bool _IsMeteorFall = true;
  float _MeteorFallTimeMin = 5.5f;
  float _MeteorFallTimeMax = 8.5f;
  float _MeteorFallSpeedMin = 0.1f;
  float _MeteorFallSpeedMax = 0.2f;
  float _MeteorSizeMin = 0.5f;
  float _MeteorSizedMax = 1.f;
  float _MeteorPlaySEDist = 15.f;
  float _MapRootMoveSpeed = 0.3f;
  float _DestroyPlanetPosY = 40.f;
  int _TutorialEndStageID = 5;
  std::vector<bool> _WarpStageList;
  float _WarpProductionTime = 0.f;
  float _SwingBGScrollSpeed = 2.f;
  float _SwingBGAddScrollSpeed = 0.2f;

  // ---- scoring, music and total clear ----
  int _ComboBonus = 1;
  std::int64_t _BGMChangeStarCount = 10;
  std::vector<int> _PlanetRankUpScore;

  // ---- pause ----
  float _PauseCountSpeed = 0.f;

  // ---- share and screenshot ----
  std::string _iPhoneApplyURL;
  std::string _AndroidApplyURL;
  eng::Vec2 _ScreenPos{0, 0};
  eng::Vec2 _ScreenShotSize{0, 0};

  // ---- debug overrides ----
  bool _IsDebug = false;
  int _DebugStarNum = 0;
  std::string _DebugTotalScore;
  std::string _DebugHighScore = "30";
  int _DebugCoin = 0;
  int _DebugLoginCount = 0;
  int _DebugLastLoginYear = 0;
  int _DebugLastLoginMonth = 0;
  int _DebugLastLoginDay = 0;
  int _DebugPresentGetYear = 0;
  int _DebugPresentGetMonth = 0;
  int _DebugPresentGetDay = 0;
  bool _DebugLoginBounusReset = false;
  int _DebugWarpStageId = 1;

  // ---- properties ----
  float GravityScale() const { return _GravityScale; }
  float AnchorDistMax() const { return _AnchorDistMax; }
  float AnchorDistMin() const { return _AnchorDistMin; }
  float RotationSpeedMax() const { return _RotationSpeedMax; }
  float RotationSpeedMin() const { return _RotationSpeedMin; }
  float ReleaseAnchorAfterSpeed() const { return _ReleaseAnchorAfterSpeed; }
  bool HitWallReleaseAnchor() const { return _HitWallReleaseAnchor; }
  bool ReverseRotation() const { return _ReverseRotation; }
  float UseAnchorGravityScale() const { return _UseAnchorGravityScale; }
  bool RealRotation() const { return _RealRotation; }
  bool CheckUpDownRotation() const { return _CheckUpDownRotation; }
  bool TestControl() const { return _TestControl; }
  float ShrinkRoopTouchingTime() const { return _ShrinkRoopTouchingTime; }
  float ShrinkRoopSpeed() const { return _ShrinkRoopSpeed; }
  float CharacterVecLeft() const { return _CharacterVecLeft; }
  float CharacterVecRight() const { return _CharacterVecRight; }
  bool isSwingOneLoop() const { return _isSwingOneLoop; }
  float CharacterStarClearOffsetY() const { return _CharacterStarClearOffsetY; }
  float ScreenTouchWidth() const { return _ScreenTouchWidth; }
  float ScreenEdgeTouchSize() const { return _ScreenEdgeTouchSize; }
  float CameraOffsetY() const { return _CameraOffsetY; }

  int InitLife() const { return _InitLife; }
  int NormalDamage() const { return _NormalDamage; }
  bool IsUserActionExpendLife() const { return _UserActionExpendLife; }
  float InvincibleTime() const { return _InvincibleTime; }
  float ContinueInvicibleTime() const { return _ContinueInvincibleTime; }
  float InvicibleIntervalTime() const { return _InvicibleIntervalTime; }
  float RecoveryIntervalTime() const { return _RecoveryIntervalTime; }
  SoundSE RecoveryLifeSE() const { return _RecoveryLifeSE; }
  float GameOverWaitTime() const { return _GameOverWaitTime; }

  int UseCoin() const { return _UseCoin; }
  int MaxCoin() const { return _MaxCoin; }
  eng::Color CoinColor() const { return _CoinColor; }
  eng::Color MaxCoinColor() const { return _MaxCoinColor; }
  int CoinPlanetGetCoinNum() const { return _CoinPlanetGetCoinNum; }
  int StarPiecePlanetPercent() const { return _StarPiecePlanetPercent; }
  int AdsGiveCoin() const { return _AdsGiveCoin; }
  int ContinueMaxCount() const { return _ContinueMaxCount; }
  int AdsContinueLifeNum() const { return _AdsContinueLifeNum; }
  int CoinContinueLifeNum() const { return _CoinContinueLifeNum; }
  int LifeUpAdsViewIntervalTime() const { return _LifeUpAdsViewIntervalTime; }
  int ResultAdsViewIntervalTime() const { return _ResultAdsViewIntervalTime; }

  int MapObjectMax() const { return _MapObjectMax; }
  float MapObjectSclMin() const { return _MapObjectSclMin; }
  float MapObjectSclMax() const { return _MapObjectSclMax; }
  float MapObjectDistMin() const { return _MapObjectDistMin; }
  float MapObjectDistMax() const { return _MapObjectDistMax; }
  float MapObjectSize() const { return _MapObjectSize; }
  float MapObjectPosXMax() const { return _MapObjectPosXMax; }
  bool IsMeteorFall() const { return _IsMeteorFall; }
  float MeteorFallTimeMin() const { return _MeteorFallTimeMin; }
  float MeteorFallTimeMax() const { return _MeteorFallTimeMax; }
  float MeteorFallSpeedMin() const { return _MeteorFallSpeedMin; }
  float MeteorFallSpeedMax() const { return _MeteorFallSpeedMax; }
  float MeteorSizeMin() const { return _MeteorSizeMin; }
  float MeteorSizedMax() const { return _MeteorSizedMax; }
  float MeteorPlaySEDist() const { return _MeteorPlaySEDist; }
  float MapRootMoveSpeed() const { return _MapRootMoveSpeed; }
  void MapRootMoveSpeed(float v) { _MapRootMoveSpeed = v; }  // the pause button's game speed
  float DestroyPlanetPosY() const { return _DestroyPlanetPosY; }
  float TutorialEndStageID() const { return float(_TutorialEndStageID); }
  float WarpProductionTime() const { return _WarpProductionTime; }
  float SwingBGScrollSpeed() const { return _SwingBGScrollSpeed; }
  float SwingBGAddScrollSpeed() const { return _SwingBGAddScrollSpeed; }

  int ComboBonus() const { return _ComboBonus; }
  std::int64_t BGMChangeStarCount() const { return _BGMChangeStarCount; }
  const std::vector<int>& PlanetRankUpScore() const { return _PlanetRankUpScore; }

  float PauseCountSpeed() const { return _PauseCountSpeed; }

  std::string iPhoneApplyURL() const { return _iPhoneApplyURL; }
  std::string AndroidApplyURL() const { return _AndroidApplyURL; }
  eng::Vec2 ScreenPos() const { return _ScreenPos; }
  eng::Vec2 ScreenShotSize() const { return _ScreenShotSize; }

  bool IsDebug() const { return _IsDebug; }
  int DebugStarNum() const { return _DebugStarNum; }
  // Parsed as decimal 64-bit; text that is not a number reads as 0.
  std::int64_t DebugTotalScore() const;
  std::int64_t DebugHighScore() const;
  int DebugCoin() const { return _DebugCoin; }
  int DebugLoginCount() const { return _DebugLoginCount; }
  int DebugLastLoginYear() const { return _DebugLastLoginYear; }
  int DebugLastLoginMonth() const { return _DebugLastLoginMonth; }
  int DebugLastLoginDay() const { return _DebugLastLoginDay; }
  int DebugPresentGetYear() const { return _DebugPresentGetYear; }
  int DebugPresentGetMonth() const { return _DebugPresentGetMonth; }
  int DebugPresentGetDay() const { return _DebugPresentGetDay; }
  bool DebugLoginBounusReset() const { return _DebugLoginBounusReset; }
  int DebugWarpStageId() const { return _DebugWarpStageId; }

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
