#include "content/data/gamesetting_loader.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/life.h"

namespace content {

namespace {

using game::Gamesetting;
using nlohmann::json;

constexpr int kMapStages = 36;     // 18 normal and 18 hard
constexpr int kGiftDays = 7;       // the result screen shows a seven-day cycle
constexpr int kPlanetLevels = 5;   // the total-clear planet reads one threshold per level

// ---- value readers: "" on success, else what is wrong ----

std::string read(const json& j, float& out) {
  if (!j.is_number()) return "expected a number";
  const float v = j.get<float>();
  if (!std::isfinite(v)) return "number out of range";
  out = v;
  return {};
}

std::string read(const json& j, std::int64_t& out) {
  if (!j.is_number_integer()) return "expected an integer";
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return "integer out of range";
  out = j.get<std::int64_t>();
  return {};
}

std::string read(const json& j, int& out) {
  std::int64_t v = 0;
  if (std::string e = read(j, v); !e.empty()) return e;
  if (v < INT_MIN || v > INT_MAX) return "integer out of range";
  out = int(v);
  return {};
}

std::string read(const json& j, bool& out) {
  if (!j.is_boolean()) return "expected true or false";
  out = j.get<bool>();
  return {};
}

std::string read(const json& j, std::string& out) {
  if (!j.is_string()) return "expected a string";
  out = j.get<std::string>();
  return {};
}

// Sound effects are authored by their number in SoundManager::SE (game::SoundSE).
std::string read(const json& j, game::SoundSE& out) {
  int v = 0;
  if (std::string e = read(j, v); !e.empty()) return e;
  const int last = int(game::SoundSE::NONE);
  if (v < 0 || v > last) return "expected a sound effect number from 0 to " + std::to_string(last);
  out = game::SoundSE(v);
  return {};
}

std::string readNumbers(const json& j, float* out, std::size_t n) {
  const std::string shape = "expected an array of " + std::to_string(n) + " numbers";
  if (!j.is_array() || j.size() != n) return shape;
  for (std::size_t i = 0; i < n; ++i)
    if (!read(j[i], out[i]).empty()) return shape;
  return {};
}

std::string read(const json& j, eng::Color& out) {
  float v[4];
  if (std::string e = readNumbers(j, v, 4); !e.empty()) return e + " (r, g, b, a)";
  out = {v[0], v[1], v[2], v[3]};
  return {};
}

std::string read(const json& j, eng::Vec2& out) {
  float v[2];
  if (std::string e = readNumbers(j, v, 2); !e.empty()) return e + " (x, y)";
  out = {v[0], v[1]};
  return {};
}

template <class T>
std::string read(const json& j, std::vector<T>& out) {
  if (!j.is_array()) return "expected an array";
  std::vector<T> v(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    T x{};
    if (std::string e = read(j[i], x); !e.empty()) return "entry " + std::to_string(i) + ": " + e;
    v[i] = x;
  }
  out = std::move(v);
  return {};
}

// ---- rules on top of the type ----

template <class T>
using Rule = std::function<std::string(const T&)>;

Rule<int> atLeast(int lo) {
  return [lo](const int& v) { return v >= lo ? std::string() : "must be at least " + std::to_string(lo); };
}

Rule<float> notNegative() {
  return [](const float& v) { return v >= 0 ? std::string() : std::string("must not be negative"); };
}

Rule<float> positive() {
  return [](const float& v) { return v > 0 ? std::string() : std::string("must be greater than 0"); };
}

template <class T>
Rule<std::vector<T>> length(std::size_t min, std::size_t max) {
  return [min, max](const std::vector<T>& v) {
    if (v.size() >= min && v.size() <= max) return std::string();
    const std::string want = min == max ? std::to_string(min) : max == SIZE_MAX ? "at least " + std::to_string(min)
                                                                               : std::to_string(min) + " to " +
                                                                                     std::to_string(max);
    return "expected " + want + " entries, found " + std::to_string(v.size());
  };
}

Rule<std::vector<int>> ascendingThresholds(std::size_t min) {
  return [min](const std::vector<int>& v) {
    if (std::string e = length<int>(min, SIZE_MAX)(v); !e.empty()) return e;
    for (std::size_t i = 1; i < v.size(); ++i)
      if (v[i] <= v[i - 1]) return "entry " + std::to_string(i) + " must be larger than the one before";
    return std::string();
  };
}

Rule<std::vector<int>> notNegativeEntries(std::size_t count) {
  return [count](const std::vector<int>& v) {
    if (std::string e = length<int>(count, count)(v); !e.empty()) return e;
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] < 0) return "entry " + std::to_string(i) + " must not be negative";
    return std::string();
  };
}

// Only three coin buttons exist on the continue offer.
Rule<std::vector<int>> continuePrices() {
  return [](const std::vector<int>& v) {
    if (v.empty()) return std::string("expected at least 1 entry, found 0");
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] != 20 && v[i] != 30 && v[i] != 50) return "entry " + std::to_string(i) + " must be 20, 30 or 50";
    return std::string();
  };
}

Rule<std::string> decimalText() {
  return [](const std::string& s) {
    std::int64_t v = 0;
    return game::parseDecimalInt64(s, v) ? std::string() : std::string("expected a decimal integer in the string");
  };
}

// ---- the field table ----

struct Field {
  const char* name;
  std::function<std::string(const json&, Gamesetting&)> load;
};

template <class T>
Field field(const char* name, T Gamesetting::*member, Rule<T> rule = {}) {
  return {name, [member, rule](const json& j, Gamesetting& g) {
            T v{};
            if (std::string e = read(j, v); !e.empty()) return e;
            if (rule)
              if (std::string e = rule(v); !e.empty()) return e;
            g.*member = std::move(v);
            return std::string();
          }};
}

const std::vector<Field>& fields() {
  using G = Gamesetting;
  static const std::vector<Field> kFields = {
      // swing, touch and camera
      field("_GravityScale", &G::_GravityScale),
      field("_AnchorDistMax", &G::_AnchorDistMax, positive()),
      field("_AnchorDistMin", &G::_AnchorDistMin, notNegative()),
      field("_RotationSpeedMax", &G::_RotationSpeedMax),
      field("_RotationSpeedMin", &G::_RotationSpeedMin),
      field("_ReleaseAnchorAfterSpeed", &G::_ReleaseAnchorAfterSpeed),
      field("_HitWallReleaseAnchor", &G::_HitWallReleaseAnchor),
      field("_ReverseRotation", &G::_ReverseRotation),
      field("_UseAnchorGravityScale", &G::_UseAnchorGravityScale),
      field("_RealRotation", &G::_RealRotation),
      field("_CheckUpDownRotation", &G::_CheckUpDownRotation),
      field("_TestControl", &G::_TestControl),
      field("_ShrinkRoopTouchingTime", &G::_ShrinkRoopTouchingTime, notNegative()),
      field("_ShrinkRoopSpeed", &G::_ShrinkRoopSpeed),
      field("_CharacterVecLeft", &G::_CharacterVecLeft),
      field("_CharacterVecRight", &G::_CharacterVecRight),
      field("_isSwingOneLoop", &G::_isSwingOneLoop),
      field("_CharacterStarClearOffsetY", &G::_CharacterStarClearOffsetY),
      field("_ScreenTouchWidth", &G::_ScreenTouchWidth),
      field("_ScreenEdgeTouchSize", &G::_ScreenEdgeTouchSize),
      field("_CameraOffsetY", &G::_CameraOffsetY),
      // lives, damage and invincibility
      field("_InitLife", &G::_InitLife, atLeast(1)),
      field("_NormalDamage", &G::_NormalDamage),
      field("_UserActionExpendLife", &G::_UserActionExpendLife),
      field("_InvincibleTime", &G::_InvincibleTime, notNegative()),
      field("_ContinueInvincibleTime", &G::_ContinueInvincibleTime, notNegative()),
      field("_InvicibleIntervalTime", &G::_InvicibleIntervalTime, positive()),
      // The recovery task waits this long between two lives; 0 would refill one life per frame.
      field("_RecoveryIntervalTime", &G::_RecoveryIntervalTime, positive()),
      field("_RecoveryLifeSE", &G::_RecoveryLifeSE),
      field("_GameOverWaitTime", &G::_GameOverWaitTime, notNegative()),
      // coins, purchases and rewards
      field("_UseCoin", &G::_UseCoin, atLeast(0)),
      field("_MaxCoin", &G::_MaxCoin, atLeast(0)),
      field("_CoinColor", &G::_CoinColor),
      field("_MaxCoinColor", &G::_MaxCoinColor),
      field("_CoinPlanetGetCoinNum", &G::_CoinPlanetGetCoinNum, atLeast(0)),
      field("_StarPiecePlanetPercent", &G::_StarPiecePlanetPercent, atLeast(0)),
      field("_AdsGiveCoin", &G::_AdsGiveCoin, atLeast(0)),
      field("_ContinueMaxCount", &G::_ContinueMaxCount, atLeast(0)),
      field("_AdsContinueLifeNum", &G::_AdsContinueLifeNum, atLeast(1)),
      field("_CoinContinueLifeNum", &G::_CoinContinueLifeNum, atLeast(1)),
      field("_ContinueNeedCoinList", &G::_ContinueNeedCoinList, continuePrices()),
      field("_LimitLifeReleaseStartNum", &G::_LimitLifeReleaseStartNum,
            ascendingThresholds(std::size_t(game::Life::MAX_UP_COUNT))),
      field("_LoginBonusCoinList", &G::_LoginBonusCoinList, notNegativeEntries(kGiftDays)),
      field("_LoginBonusStarList", &G::_LoginBonusStarList, notNegativeEntries(kGiftDays)),
      field("_LifeUpAdsViewIntervalTime", &G::_LifeUpAdsViewIntervalTime, atLeast(0)),
      field("_ResultAdsViewIntervalTime", &G::_ResultAdsViewIntervalTime, atLeast(0)),
      // stage field, hazards and backgrounds
      field("_MapObjectMax", &G::_MapObjectMax, atLeast(0)),
      field("_MapObjectSclMin", &G::_MapObjectSclMin),
      field("_MapObjectSclMax", &G::_MapObjectSclMax),
      field("_MapObjectDistMin", &G::_MapObjectDistMin),
      field("_MapObjectDistMax", &G::_MapObjectDistMax),
      field("_MapObjectSize", &G::_MapObjectSize),
      field("_MapObjectPosXMax", &G::_MapObjectPosXMax),
      field("_IsMeteorFall", &G::_IsMeteorFall),
      field("_MeteorFallTimeMin", &G::_MeteorFallTimeMin, notNegative()),
      field("_MeteorFallTimeMax", &G::_MeteorFallTimeMax, notNegative()),
      field("_MeteorFallSpeedMin", &G::_MeteorFallSpeedMin),
      field("_MeteorFallSpeedMax", &G::_MeteorFallSpeedMax),
      field("_MeteorSizeMin", &G::_MeteorSizeMin),
      field("_MeteorSizedMax", &G::_MeteorSizedMax),
      field("_MeteorPlaySEDist", &G::_MeteorPlaySEDist),
      field("_MapRootMoveSpeed", &G::_MapRootMoveSpeed),
      field("_DestroyPlanetPosY", &G::_DestroyPlanetPosY),
      field("_TutorialEndStageID", &G::_TutorialEndStageID),
      field("_WarpStageList", &G::_WarpStageList, length<bool>(kMapStages, kMapStages)),
      field("_WarpProductionTime", &G::_WarpProductionTime, notNegative()),
      field("_SwingBGScrollSpeed", &G::_SwingBGScrollSpeed),
      field("_SwingBGAddScrollSpeed", &G::_SwingBGAddScrollSpeed),
      // scoring, music and total clear
      field("_ComboBonus", &G::_ComboBonus),
      field("_BGMChangeStarCount", &G::_BGMChangeStarCount),
      field("_PlanetRankUpScore", &G::_PlanetRankUpScore, ascendingThresholds(kPlanetLevels)),
      // pause: each count-down digit stays 1 - PauseCountSpeed seconds
      field("_PauseCountSpeed", &G::_PauseCountSpeed,
            Rule<float>([](const float& v) {
              return v >= 0 && v < 1 ? std::string() : std::string("must be at least 0 and below 1");
            })),
      // share and screenshot
      field("_iPhoneApplyURL", &G::_iPhoneApplyURL),
      field("_AndroidApplyURL", &G::_AndroidApplyURL),
      field("_ScreenPos", &G::_ScreenPos),
      field("_ScreenShotSize", &G::_ScreenShotSize,
            Rule<eng::Vec2>([](const eng::Vec2& v) {
              return v.x > 0 && v.x <= 1 && v.y > 0 && v.y <= 1 ? std::string()
                                                                : std::string("both parts must lie in (0, 1]");
            })),
      // debug overrides
      field("_IsDebug", &G::_IsDebug),
      field("_DebugStarNum", &G::_DebugStarNum),
      field("_DebugTotalScore", &G::_DebugTotalScore, decimalText()),
      field("_DebugHighScore", &G::_DebugHighScore, decimalText()),
      field("_DebugCoin", &G::_DebugCoin),
      field("_DebugLoginCount", &G::_DebugLoginCount),
      field("_DebugLastLoginYear", &G::_DebugLastLoginYear),
      field("_DebugLastLoginMonth", &G::_DebugLastLoginMonth),
      field("_DebugLastLoginDay", &G::_DebugLastLoginDay),
      field("_DebugPresentGetYear", &G::_DebugPresentGetYear),
      field("_DebugPresentGetMonth", &G::_DebugPresentGetMonth),
      field("_DebugPresentGetDay", &G::_DebugPresentGetDay),
      field("_DebugLoginBounusReset", &G::_DebugLoginBounusReset),
      field("_DebugWarpStageId", &G::_DebugWarpStageId, atLeast(1)),
  };
  return kFields;
}

}  // namespace

std::vector<std::string> loadGamesettingText(std::string_view text, const std::string& source, Gamesetting& g) {
  std::vector<std::string> errors;
  auto fail = [&](const std::string& what) {
    errors.push_back(source + ": " + what);
    eng::log::warn(errors.back());
  };

  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    fail(std::string("not valid JSON (") + e.what() + "); every tuning value keeps its default");
    return errors;
  }
  if (!root.is_object()) {
    fail("expected a JSON object of fields; every tuning value keeps its default");
    return errors;
  }

  std::set<std::string, std::less<>> known;
  for (const Field& f : fields()) {
    known.insert(f.name);
    auto it = root.find(f.name);
    if (it == root.end()) {
      fail(std::string(f.name) + ": missing; the field is left unchanged");
      continue;
    }
    if (std::string e = f.load(*it, g); !e.empty())
      fail(std::string(f.name) + ": " + e + "; the field is left unchanged");
  }
  for (auto it = root.begin(); it != root.end(); ++it)
    if (!known.count(it.key())) fail(it.key() + ": unknown field, ignored");
  return errors;
}

std::vector<std::string> loadGamesetting(const std::string& path, Gamesetting& g) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const std::string e = path + ": cannot be read; every tuning value keeps its default";
    eng::log::warn(e);
    return {e};
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return loadGamesettingText(text, path, g);
}

bool loadGamesetting(const std::string& path, Gamesetting& g, std::string& error) {
  const std::vector<std::string> errors = loadGamesetting(path, g);
  error.clear();
  for (const std::string& e : errors) {
    if (!error.empty()) error += '\n';
    error += e;
  }
  return errors.empty();
}

}  // namespace content
