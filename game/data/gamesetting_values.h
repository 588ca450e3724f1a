#pragma once
// Every tuning value of the game, declared once. Each row gives the type, the name, the component's default and
// the check the scene's file must pass; from it come the field `_Name` (with the default), the property `Name()`,
// and the loader's row for the JSON key "_Name" (type first, then the check). Adding a value is one row here
// plus its entry in content/data/gamesetting.json.
//
//   P(Type, Name, Default, Check)   the property Name() is generated
//   F(Type, Name, Default, Check)   field and loader row only; the property (if any) is written in Gamesetting
//
// A Default holding commas is put in parentheses. Checks (in game::setting): In(lo, hi) inclusive, Above(lo, hi)
// (lo excluded), Below(lo, hi) (hi excluded), Any, and the list rules below. The ranges of everything that
// reaches the physics keep Box2D's assertions unreachable: no zero or negative size or length, no speed that
// moves a body two units in one step. The loader's checks apply to the file only: a few defaults (those the
// scene always overrides) lie outside them.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "game/core/play_lives.h"
#include "game/core/sound_ids.h"

namespace game::setting {

// A closed or half-open range of numbers.
template <class T>
struct Range {
  T lo, hi;
  bool loOpen = false, hiOpen = false;
  constexpr bool contains(T v) const { return (loOpen ? v > lo : v >= lo) && (hiOpen ? v < hi : v <= hi); }
};
template <class T>
constexpr Range<T> In(T lo, T hi) {
  return {lo, hi};
}
template <class T>
constexpr Range<T> Above(T lo, T hi) {
  return {lo, hi, true, false};
}
template <class T>
constexpr Range<T> Below(T lo, T hi) {
  return {lo, hi, false, true};
}

// The type check alone.
struct Any {};
// A list of exactly `count` entries.
struct Length {
  std::size_t count;
};
// Thresholds, at least `atLeast` of them, each larger than the one before.
struct Ascending {
  std::size_t atLeast;
};
// `count` entries, none negative.
struct Amounts {
  std::size_t count;
};
// At least one price, each one of the offer's buttons (20, 30, 50).
struct ContinuePrices {};
// A string holding a decimal 64-bit integer.
struct DecimalText {};
// Both parts in (0, 1]: a region as fractions of the screen.
struct UnitRegion {};

constexpr int kIntMax = INT_MAX;
constexpr std::size_t kMapStages = 36;    // 18 normal and 18 hard
constexpr std::size_t kGiftDays = 7;      // the result screen shows a seven-day cycle
constexpr std::size_t kPlanetLevels = 5;  // the total-clear planet reads one threshold per level
// One release threshold per life-limit step (Life::MAX_UP_COUNT).
constexpr std::size_t kLifeLimitSteps = PlayLives::kUpSteps;

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
// Properties return lists by reference, everything else by value.
template <class T>
using Property = std::conditional_t<IsList<T>::value, const T&, T>;

}  // namespace game::setting

// clang-format off
#define GAMESETTING_VALUES(P, F)                                                                   \
  /* swing, touch and camera */                                                                    \
  P(float, GravityScale, 1.5f, In(-10.f, 10.f))                                                    \
  P(float, AnchorDistMax, 2.5f, Above(0.f, 50.f))                                                  \
  P(float, AnchorDistMin, 0.5f, Above(0.f, 50.f))                                                  \
  P(float, RotationSpeedMax, 10.f, In(0.f, 100.f))                                                 \
  P(float, RotationSpeedMin, 2.f, In(0.f, 100.f))                                                  \
  P(float, ReleaseAnchorAfterSpeed, 15.f, In(-100.f, 100.f))  /* 0 or less: velocity unchanged */  \
  P(bool, HitWallReleaseAnchor, true, Any())                                                       \
  P(bool, ReverseRotation, false, Any())                                                           \
  P(float, UseAnchorGravityScale, 0.f, In(-10.f, 10.f))                                            \
  P(bool, RealRotation, false, Any())                                                              \
  P(bool, CheckUpDownRotation, false, Any())                                                       \
  P(bool, TestControl, false, Any())                                                               \
  P(float, ShrinkRoopTouchingTime, 0.2f, In(0.f, 60.f))                                            \
  P(float, ShrinkRoopSpeed, 0.1f, In(0.f, 10.f))                                                   \
  P(float, CharacterVecLeft, 180.f, In(-360.f, 360.f))                                             \
  P(float, CharacterVecRight, 90.f, In(-360.f, 360.f))                                             \
  P(bool, isSwingOneLoop, false, Any())                                                            \
  P(float, CharacterStarClearOffsetY, 0.f, In(-100.f, 100.f))                                      \
  P(float, ScreenTouchWidth, 7.f, In(0.f, 100.f))                                                  \
  P(float, ScreenEdgeTouchSize, 30.f, In(-1000.f, 1000.f))  /* 0 or less: the edge check is off */ \
  P(float, CameraOffsetY, 1.f, In(-100.f, 100.f))                                                  \
  /* lives, damage and invincibility */                                                            \
  P(int, InitLife, 10, In(1, 9999))                                                                \
  P(int, NormalDamage, 1, In(0, 9999))                                                             \
  F(bool, UserActionExpendLife, false, Any())                                                      \
  P(float, InvincibleTime, 5.f, In(0.f, 3600.f))                                                   \
  F(float, ContinueInvincibleTime, 0.f, In(0.f, 3600.f))                                           \
  P(float, InvicibleIntervalTime, 0.2f, Above(0.f, 60.f))                                          \
  /* the recovery task waits this long between two lives; 0 would refill one life per frame */     \
  P(float, RecoveryIntervalTime, 0.f, Above(0.f, 86400.f))                                         \
  P(game::SoundSE, RecoveryLifeSE, game::SoundSE::BUY, Any())                                      \
  P(float, GameOverWaitTime, 3.f, In(0.f, 600.f))                                                  \
  /* coins, purchases and rewards */                                                               \
  P(int, UseCoin, 1, In(0, 999999))                                                                \
  P(int, MaxCoin, 999, In(0, 999999))                                                              \
  P(eng::Color, CoinColor, (eng::Color{1, 0, 0, 1}), Any())                                        \
  P(eng::Color, MaxCoinColor, (eng::Color{1, 0, 0, 1}), Any())                                     \
  P(int, CoinPlanetGetCoinNum, 5, In(0, 9999))                                                     \
  P(int, StarPiecePlanetPercent, 50, In(0, 100))                                                   \
  P(int, AdsGiveCoin, 20, In(0, 999999))                                                           \
  P(int, ContinueMaxCount, 1, In(0, 999))                                                          \
  P(int, AdsContinueLifeNum, 1, In(1, 999))                                                        \
  P(int, CoinContinueLifeNum, 1, In(1, 999))                                                       \
  F(std::vector<int>, ContinueNeedCoinList, {}, ContinuePrices())                                  \
  F(std::vector<int>, LimitLifeReleaseStartNum, {}, Ascending{kLifeLimitSteps})                    \
  F(std::vector<int>, LoginBonusCoinList, {}, Amounts{kGiftDays})                                  \
  F(std::vector<int>, LoginBonusStarList, {}, Amounts{kGiftDays})                                  \
  P(int, LifeUpAdsViewIntervalTime, 1, In(0, 525600))  /* minutes */                               \
  P(int, ResultAdsViewIntervalTime, 1, In(0, 525600))  /* minutes */                               \
  /* stage field, hazards and backgrounds */                                                       \
  P(int, MapObjectMax, 50, In(0, 1000))                                                            \
  P(float, MapObjectSclMin, 0.2f, Above(0.f, 10.f))                                                \
  P(float, MapObjectSclMax, 0.8f, Above(0.f, 10.f))                                                \
  P(float, MapObjectDistMin, 3.f, In(0.f, 100.f))                                                  \
  P(float, MapObjectDistMax, 8.f, In(0.f, 100.f))                                                  \
  P(float, MapObjectSize, 1.f, Above(0.f, 100.f))                                                  \
  P(float, MapObjectPosXMax, 5.5f, In(0.f, 100.f))                                                 \
  P(bool, IsMeteorFall, true, Any())                                                               \
  P(float, MeteorFallTimeMin, 5.5f, Above(0.f, 3600.f))                                            \
  P(float, MeteorFallTimeMax, 8.5f, Above(0.f, 3600.f))                                            \
  P(float, MeteorFallSpeedMin, 0.1f, In(0.f, 1.f))  /* units per frame */                          \
  P(float, MeteorFallSpeedMax, 0.2f, In(0.f, 1.f))                                                 \
  P(float, MeteorSizeMin, 0.5f, Above(0.f, 10.f))                                                  \
  P(float, MeteorSizedMax, 1.f, Above(0.f, 10.f))                                                  \
  P(float, MeteorPlaySEDist, 15.f, In(0.f, 1000.f))                                                \
  P(float, MapRootMoveSpeed, 0.3f, In(0.f, 100.f))                                                 \
  P(float, DestroyPlanetPosY, 40.f, In(0.f, 10000.f))                                              \
  F(int, TutorialEndStageID, 5, In(0, 10000))                                                      \
  F(std::vector<bool>, WarpStageList, {}, Length{kMapStages})                                      \
  P(float, WarpProductionTime, 0.f, In(0.f, 60.f))                                                 \
  P(float, SwingBGScrollSpeed, 2.f, In(-100.f, 100.f))                                             \
  P(float, SwingBGAddScrollSpeed, 0.2f, In(-100.f, 100.f))                                         \
  /* scoring, music and total clear */                                                             \
  P(int, ComboBonus, 1, In(0, 999999))                                                             \
  P(std::int64_t, BGMChangeStarCount, 10, In<std::int64_t>(0, INT64_MAX))                          \
  P(std::vector<int>, PlanetRankUpScore, {}, Ascending{kPlanetLevels})                             \
  /* pause: each count-down digit stays 1 - PauseCountSpeed seconds */                             \
  P(float, PauseCountSpeed, 0.f, Below(0.f, 1.f))                                                  \
  /* share and screenshot */                                                                       \
  P(std::string, iPhoneApplyURL, "", Any())                                                        \
  P(std::string, AndroidApplyURL, "", Any())                                                       \
  P(eng::Vec2, ScreenPos, (eng::Vec2{0, 0}), Any())                                                \
  P(eng::Vec2, ScreenShotSize, (eng::Vec2{0, 0}), UnitRegion())                                    \
  /* debug overrides */                                                                            \
  P(bool, IsDebug, false, Any())                                                                   \
  P(int, DebugStarNum, 0, In(0, kIntMax))                                                          \
  F(std::string, DebugTotalScore, "", DecimalText())                                               \
  F(std::string, DebugHighScore, "30", DecimalText())                                              \
  P(int, DebugCoin, 0, In(0, kIntMax))                                                             \
  P(int, DebugLoginCount, 0, In(0, kIntMax))                                                       \
  P(int, DebugLastLoginYear, 0, In(0, 9999))                                                       \
  P(int, DebugLastLoginMonth, 0, In(0, 12))                                                        \
  P(int, DebugLastLoginDay, 0, In(0, 31))                                                          \
  P(int, DebugPresentGetYear, 0, In(0, 9999))                                                      \
  P(int, DebugPresentGetMonth, 0, In(0, 12))                                                       \
  P(int, DebugPresentGetDay, 0, In(0, 31))                                                         \
  P(bool, DebugLoginBounusReset, false, Any())                                                     \
  P(int, DebugWarpStageId, 1, In(1, 9999))
// clang-format on
