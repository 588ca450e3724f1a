/*
 * Looks up entries of the tuning lists by index and, in debug mode, writes a prepared state into
 * the save data. The lookups test the index against the list's present size and answer a bad one
 * with a fallback instead of throwing, so a caller can't tell a fallback from a real entry except
 * by the log. The debug pass builds its dates and scores with the local helpers and hands them to
 * the save data's setters.
 */
#include "game/data/gamesetting.h"

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "game/data/save_data.h"

namespace game {

namespace {

constexpr int kUnreachable = std::numeric_limits<int>::max();

bool inRange(int idx, std::size_t size) { return idx >= 0 && std::size_t(idx) < size; }

void logBadIndex(const char* list, int idx, std::size_t size) {
  // The empty case is split off because size - 1 is unsigned and would wrap to a huge number.
  // Index 7 in a list of 7 reads "index 7, outside 0..6".
  const std::string where = size == 0 ? "the list is empty" : "outside 0.." + std::to_string(size - 1);
  eng::log::error(std::string("Gamesetting.") + list + ": index " + std::to_string(idx) + ", " + where);
}

std::int64_t parsedOrZero(const std::string& text) {
  std::int64_t v = 0;
  // The parser's result decides, so whatever a failed parse leaves in v is dropped.
  return parseDecimalInt64(text, v) ? v : 0;
}

// "M/D/Y 11:00:00 AM" in plain decimal, as the debug dates are authored.
std::string debugDate(int month, int day, int year) {
  // Nothing is padded or range-checked: 3, 4, 2000 gives "3/4/2000 11:00:00 AM", and parts left at
  // 0 give "0/0/0 11:00:00 AM".
  return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year) + " 11:00:00 AM";
}

}  // namespace

std::int64_t Gamesetting::DebugTotalScore() const { return parsedOrZero(_DebugTotalScore); }
std::int64_t Gamesetting::DebugHighScore() const { return parsedOrZero(_DebugHighScore); }

int Gamesetting::GetLimitLifeReleaseStartNum(int idx) const {
  if (inRange(idx, _LimitLifeReleaseStartNum.size())) return _LimitLifeReleaseStartNum[std::size_t(idx)];
  logBadIndex("GetLimitLifeReleaseStartNum", idx, _LimitLifeReleaseStartNum.size());
  return kUnreachable;
}

int Gamesetting::GetPlanetRankUpScore(int idx) const {
  if (inRange(idx, _PlanetRankUpScore.size())) return _PlanetRankUpScore[std::size_t(idx)];
  logBadIndex("GetPlanetRankUpScore", idx, _PlanetRankUpScore.size());
  return kUnreachable;
}

bool Gamesetting::IsWarpStage(int idx) const {
  if (inRange(idx, _WarpStageList.size())) return _WarpStageList[std::size_t(idx)];
  logBadIndex("IsWarpStage", idx, _WarpStageList.size());
  return false;
}

int Gamesetting::GetLoginBonusCoin(int idx) const {
  // An empty list means no bonus and isn't logged; only a bad index into a filled list is.
  if (_LoginBonusCoinList.empty()) return 0;
  if (inRange(idx, _LoginBonusCoinList.size())) return _LoginBonusCoinList[std::size_t(idx)];
  logBadIndex("GetLoginBonusCoin", idx, _LoginBonusCoinList.size());
  return 0;
}

int Gamesetting::GetLoginBonusStar(int idx) const {
  if (_LoginBonusStarList.empty()) return 0;
  if (inRange(idx, _LoginBonusStarList.size())) return _LoginBonusStarList[std::size_t(idx)];
  logBadIndex("GetLoginBonusStar", idx, _LoginBonusStarList.size());
  return 0;
}

int Gamesetting::GetContinueNeedCoinList(int idx) const {
  // Must come first, since front() and back() below are undefined on an empty vector.
  if (_ContinueNeedCoinList.empty()) {
    logBadIndex("GetContinueNeedCoinList", idx, 0);
    return 0;
  }
  if (idx < 0) {
    logBadIndex("GetContinueNeedCoinList", idx, _ContinueNeedCoinList.size());
    return _ContinueNeedCoinList.front();
  }
  // Running past the end is expected here, so it isn't logged. With prices 20, 30, 50, index 1
  // gives 30 and index 7 gives 50, while -1 is logged and gives 20.
  if (std::size_t(idx) >= _ContinueNeedCoinList.size()) return _ContinueNeedCoinList.back();
  return _ContinueNeedCoinList[std::size_t(idx)];
}

bool Gamesetting::ApplyDebugOverrides(SaveData& save) const {
  // A call made while debug is off leaves the flag clear, so a later call with it on can still
  // apply the overrides.
  if (!_IsDebug || sDebugOverridesApplied) return false;
  save.LoginDate(debugDate(_DebugLastLoginMonth, _DebugLastLoginDay, _DebugLastLoginYear));
  save.LoginCount(_DebugLoginCount);
  save.PresentDate(debugDate(_DebugPresentGetMonth, _DebugPresentGetDay, _DebugPresentGetYear));
  save.MapViewStageId(35);
  // A date long past, so today's gift is offered again.
  if (_DebugLoginBounusReset) save.PresentDate("3/4/2000 11:00:00 AM");
  save.ClearStageId(35);
  save.Star(2000);
  save.Coin(_DebugCoin);
  save.HighScore(DebugHighScore());
  save.Star(_DebugStarNum);
  save.TotalScore(DebugTotalScore());
  // The flag is static, so a new Gamesetting after a scene load doesn't overwrite progress made
  // since.
  sDebugOverridesApplied = true;
  return true;
}

}  // namespace game
