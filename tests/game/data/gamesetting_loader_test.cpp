// The scene's tuning file: the shipped file loads cleanly and makes every feature work; a broken field is one clear
// error naming the file and the field, and that field alone keeps its default.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data/gamesetting_loader.h"
#include "engine/core/engine.h"
#include "game/data/gamesetting.h"
#include "game/life/life.h"

namespace {

using game::Gamesetting;
using nlohmann::json;

// The engine is built only to ask where its resources live. The path is returned by value, so it
// outlives that temporary engine.
std::string shippedPath() {
  eng::Engine e;
  return e.resources().root() + "/data/gamesetting.json";
}

// Returns a fresh parsed copy that a test may damage freely. The stream check is an EXPECT because
// a fatal assertion cannot be used in a function that returns a value; with no file the text is
// empty and json::parse throws.
json shipped() {
  std::ifstream in(shippedPath());
  EXPECT_TRUE(in.good()) << shippedPath();
  return json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Handed to loadGamesettingText next to the JSON text as the name of its source. The tests then
// look for it at the front of each error.
constexpr const char* kSource = "data/gamesetting.json";

TEST(GamesettingLoader, ShippedFileLoadsWithoutErrors) {
  Gamesetting g;
  std::string error;
  EXPECT_TRUE(content::loadGamesetting(shippedPath(), g, error)) << error;
  EXPECT_EQ(error, "");
}

TEST(GamesettingLoader, ShippedValuesMakeEveryFeatureWork) {
  Gamesetting g;
  // This overload returns the list of errors, empty on success; the one with a third argument
  // returns a bool and fills a single string.
  ASSERT_TRUE(content::loadGamesetting(shippedPath(), g).empty());
  // Lives below the smallest limit leave something to buy and to restore.
  EXPECT_LT(g.InitLife(), game::Life::MAXCOUNT);
  // The component's own defaults for these three times and for the screenshot size are 0, so a
  // positive value can only have come from the file.
  EXPECT_GT(g.RecoveryIntervalTime(), 0.f);
  EXPECT_GT(g.WarpProductionTime(), 0.f);
  EXPECT_GT(g.ContinueInvicibleTime(), 0.f);
  EXPECT_GT(g.ScreenShotSize().x, 0.f);
  EXPECT_GT(g.ScreenShotSize().y, 0.f);

  // A list that is too short would not crash: an index past its end reads as a threshold above two
  // billion, so the later limit raises could never be reached. The length is therefore checked
  // here.
  ASSERT_GE(g._LimitLifeReleaseStartNum.size(), std::size_t(game::Life::MAX_UP_COUNT));
  ASSERT_GE(g.PlanetRankUpScore().size(), 5u);
  EXPECT_EQ(g._LoginBonusCoinList.size(), 7u);
  EXPECT_EQ(g._LoginBonusStarList.size(), 7u);
  ASSERT_EQ(g._WarpStageList.size(), 36u);
  EXPECT_FALSE(g._ContinueNeedCoinList.empty());
  int warps = 0;
  // IsWarpStage gives a bool that adds as 0 or 1, so the sum is the number of warp stages among
  // indices 0 to 35.
  for (int i = 0; i < 36; ++i) warps += g.IsWarpStage(i);
  EXPECT_GT(warps, 0) << "the map needs warp stages to choose";
  EXPECT_EQ(g.DebugTotalScore(), 0);
  EXPECT_FALSE(g.IsDebug());
}

TEST(GamesettingLoader, MissingFieldIsAnErrorAndKeepsItsDefault) {
  json j = shipped();
  j.erase("_InitLife");
  Gamesetting g;
  const auto errors = content::loadGamesettingText(j.dump(), kSource, g);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(kSource), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("_InitLife"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("missing"), std::string::npos) << errors[0];
  EXPECT_EQ(g.InitLife(), 10);
  // Only _InitLife was erased from j, so it still holds the value the loader should have read for
  // this field.
  EXPECT_EQ(g.RecoveryIntervalTime(), j["_RecoveryIntervalTime"].get<float>()) << "the other fields still load";
}

TEST(GamesettingLoader, BadValueIsOneErrorNamingFileAndFieldAndKeepsTheDefault) {
  // The untouched defaults to compare with. Several lambdas below capture this object by
  // reference, so it has to outlive the loop over the cases.
  const Gamesetting d;
  using Kept = std::function<bool(const Gamesetting&)>;
  const Kept initLife = [&](const Gamesetting& g) { return g._InitLife == d._InitLife; };
  // Lists start out empty in a new Gamesetting, so being empty still is the proof that a rejected
  // list was not stored, not even in part.
  const Kept thresholds = [](const Gamesetting& g) { return g._LimitLifeReleaseStartNum.empty(); };
  const Kept prices = [](const Gamesetting& g) { return g._ContinueNeedCoinList.empty(); };
  const Kept warps = [](const Gamesetting& g) { return g._WarpStageList.empty(); };
  struct Case {
    const char* field;
    json value;
    Kept kept;
  };
  // Each row breaks one field in one way: wrong type, wrong length, wrong order or out of range.
  // For example 4,000,000,000 is more than a 32-bit int can hold, {10, 30, 30, 100, 150} has the
  // right five entries but repeats 30, and 35 flags are one short of the 36 stages, while 36 zeros
  // have the right length but are not bools.
  const std::vector<Case> cases = {
      {"_InitLife", "3", initLife},
      {"_InitLife", 3.5, initLife},
      {"_InitLife", nullptr, initLife},
      {"_InitLife", 0, initLife},
      {"_MaxCoin", 4'000'000'000LL, [&](const Gamesetting& g) { return g._MaxCoin == d._MaxCoin; }},
      {"_GravityScale", true, [&](const Gamesetting& g) { return g._GravityScale == d._GravityScale; }},
      {"_IsMeteorFall", 0, [&](const Gamesetting& g) { return g._IsMeteorFall == d._IsMeteorFall; }},
      {"_BGMChangeStarCount", 1.5,
       [&](const Gamesetting& g) { return g._BGMChangeStarCount == d._BGMChangeStarCount; }},
      {"_iPhoneApplyURL", 7, [&](const Gamesetting& g) { return g._iPhoneApplyURL == d._iPhoneApplyURL; }},
      {"_DebugTotalScore", "lots", [&](const Gamesetting& g) { return g._DebugTotalScore == d._DebugTotalScore; }},
      {"_CoinColor", json::array({0, 0, 1}), [&](const Gamesetting& g) { return g._CoinColor == d._CoinColor; }},
      {"_ScreenPos", json::array({0.5, "x"}), [&](const Gamesetting& g) { return g._ScreenPos == d._ScreenPos; }},
      {"_ScreenShotSize", json::array({0, 0}),
       [&](const Gamesetting& g) { return g._ScreenShotSize == d._ScreenShotSize; }},
      {"_LimitLifeReleaseStartNum", "10,20", thresholds},
      {"_LimitLifeReleaseStartNum", json::array({10, 30, 60, 100}), thresholds},
      {"_LimitLifeReleaseStartNum", json::array({10, 30, 30, 100, 150}), thresholds},
      {"_LoginBonusCoinList", json::array({10, 10, 20, 20, 30, 30}),
       [](const Gamesetting& g) { return g._LoginBonusCoinList.empty(); }},
      {"_LoginBonusStarList", json::array({1, 1, 1, 2, 2, 2, "3"}),
       [](const Gamesetting& g) { return g._LoginBonusStarList.empty(); }},
      {"_ContinueNeedCoinList", json::array({20, 25}), prices},
      {"_ContinueNeedCoinList", json::array(), prices},
      {"_WarpStageList", json(std::vector<bool>(35, false)), warps},
      {"_WarpStageList", json(std::vector<int>(36, 0)), warps},
      {"_PlanetRankUpScore", json::array({300, 1000, 3000, 8000}),
       [](const Gamesetting& g) { return g.PlanetRankUpScore().empty(); }},
      {"_RecoveryLifeSE", -1, [&](const Gamesetting& g) { return g._RecoveryLifeSE == d._RecoveryLifeSE; }},
      {"_PauseCountSpeed", 1.0, [&](const Gamesetting& g) { return g._PauseCountSpeed == d._PauseCountSpeed; }},
      {"_RecoveryIntervalTime", 0.0,
       [&](const Gamesetting& g) { return g._RecoveryIntervalTime == d._RecoveryIntervalTime; }},
  };
  const json base = shipped();
  for (const Case& c : cases) {
    // A new copy for every case keeps the faults apart; otherwise the second case would already
    // report two errors.
    json j = base;
    j[c.field] = c.value;
    Gamesetting g;
    const auto errors = content::loadGamesettingText(j.dump(), kSource, g);
    const std::string what = std::string(c.field) + " = " + c.value.dump();
    ASSERT_EQ(errors.size(), 1u) << what;
    // rfind with position 0 can only match at the very start, so this is a prefix test: the
    // message must begin with, say, "data/gamesetting.json: _InitLife: ".
    EXPECT_EQ(errors[0].rfind(std::string(kSource) + ": " + c.field + ": ", 0), 0u) << errors[0];
    EXPECT_TRUE(c.kept(g)) << what;
    // No case touches _WarpProductionTime, and its default of 0 differs from the positive shipped
    // value, so equality shows that loading carried on despite the bad field.
    EXPECT_EQ(g._WarpProductionTime, base["_WarpProductionTime"].get<float>()) << what << ": others load";
  }
}

// Every ranged row of the table: its closed bounds load, a value just past either bound (or on an open bound)
// is one error naming file and field, and the field keeps what it had.
struct RangeProbe {
  std::string field;
  json value;
  bool accepted;
};

// Turns one range into two to four probes: both bounds themselves, then a value beyond each closed
// bound. This overload is more specialised than the catch-all below, so it is chosen whenever a
// row's check is a Range.
template <class T>
void addProbes(std::vector<RangeProbe>& out, const char* field, const game::setting::Range<T>& r) {
  // Steps off a bound, down for dir -1 and up for +1. Integers move by 1, computed in 64 bits so
  // that a smaller type cannot overflow. Floating values move by a thousandth of the bound but at
  // least 0.001, so 50 becomes 50.05 and 0 becomes -0.001; a much smaller step could vanish when
  // the number is rounded to float.
  const auto past = [](T bound, int dir) -> json {
    if constexpr (std::is_floating_point_v<T>) {
      const double d = std::max(1e-3, std::fabs(double(bound)) * 1e-3);
      return double(bound) + dir * d;
    } else {
      return std::int64_t(bound) + dir;
    }
  };
  // A closed bound belongs to the range and must load; an open one is itself the nearest value to
  // be refused.
  out.push_back({field, r.lo, !r.loOpen});
  out.push_back({field, r.hi, !r.hiOpen});
  // Open bounds need no further probe, since the bound is already refused. A bound at the limit of
  // the type is skipped because the type has no value beyond it. lowest() is used since min() of a
  // floating type is its smallest positive value.
  if (!r.loOpen && r.lo > std::numeric_limits<T>::lowest()) out.push_back({field, past(r.lo, -1), false});
  if (!r.hiOpen && r.hi < std::numeric_limits<T>::max()) out.push_back({field, past(r.hi, +1), false});
}
// Takes the rows whose check is not a Range and adds nothing, which lets the macro below expand
// over the entire table without sorting the rows first.
template <class C>
void addProbes(std::vector<RangeProbe>&, const char*, const C&) {}

// Compares one field of two objects by its name as text. The table expands to an if per row, so a
// new row is covered without editing this function. A name matching no row fails the test and
// returns false.
bool sameField(const Gamesetting& a, const Gamesetting& b, const std::string& field) {
// The stringised name is glued to an underscore, so the text matches the JSON key and the member
// alike, as with "_InitLife".
#define SAME_ROW(Type, Name, Default, Check) \
  if (field == "_" #Name) return a._##Name == b._##Name;
  GAMESETTING_VALUES(SAME_ROW, SAME_ROW)
#undef SAME_ROW
  ADD_FAILURE() << "no field " << field;
  return false;
}

TEST(GamesettingLoader, EveryRangedValueLoadsAtItsBoundsAndNotBeyond) {
  std::vector<RangeProbe> probes;
  {
    using namespace game::setting;
// Check is pasted in as an expression that relies on names from game::setting, which is why the
// using directive sits in this small block.
#define PROBE_ROW(Type, Name, Default, Check) addProbes(probes, "_" #Name, Check);
    GAMESETTING_VALUES(PROBE_ROW, PROBE_ROW)
#undef PROBE_ROW
  }
  // Guards against an empty pass: if the checks all fell through to the overload that adds
  // nothing, the loop below would run zero times and report success.
  ASSERT_GT(probes.size(), 100u) << "the table's ranges were not found";
  const json base = shipped();
  for (const RangeProbe& p : probes) {
    json j = base;
    j[p.field] = p.value;
    Gamesetting g;
    const auto errors = content::loadGamesettingText(j.dump(), kSource, g);
    const std::string what = p.field + " = " + p.value.dump();
    if (p.accepted) {
      EXPECT_TRUE(errors.empty()) << what << ": " << (errors.empty() ? "" : errors[0]);
      // Accepted probes stop here; everything after this concerns refused values only.
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << what;
    EXPECT_EQ(errors[0].rfind(std::string(kSource) + ": " + p.field + ": must be ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
    // Compared with a newly built object, because g started out with the same defaults before the
    // load.
    EXPECT_TRUE(sameField(g, Gamesetting{}, p.field)) << what << ": the field keeps its default";
  }
}

TEST(GamesettingLoader, RejectedListKeepsItsOldValue) {
  json j = shipped();
  // Five entries as required, but 5 after 10 breaks the rising order. The warp list fails on
  // length, with one flag for 36 stages.
  j["_LimitLifeReleaseStartNum"] = json::array({10, 5, 60, 100, 150});
  j["_WarpStageList"] = json::array({true});
  Gamesetting g;
  // Filled beforehand so that the test can tell a list left alone from one that was cleared or
  // half overwritten on rejection.
  g._LimitLifeReleaseStartNum = {1, 2, 3, 4, 5};
  const auto errors = content::loadGamesettingText(j.dump(), kSource, g);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(g._LimitLifeReleaseStartNum, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(g._WarpStageList.empty());
}

TEST(GamesettingLoader, UnknownKeyIsReported) {
  json j = shipped();
  // Added beside the correct _InitLife, not in place of it, so the one error is about the extra
  // key and not about a missing field.
  j["_InitLive"] = 4;
  Gamesetting g;
  const auto errors = content::loadGamesettingText(j.dump(), kSource, g);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("_InitLive"), std::string::npos) << errors[0];
  EXPECT_EQ(g.InitLife(), j["_InitLife"].get<int>());
}

TEST(GamesettingLoader, BrokenOrMissingFileKeepsEveryDefault) {
  // A cut-off object, an array where an object belongs, and no text at all. Each gives one error
  // for the whole document, not one per absent field, and the 3 in the cut-off text must not get
  // through.
  for (const char* text : {"{ \"_InitLife\": 3,", "[1, 2]", ""}) {
    Gamesetting g;
    const auto errors = content::loadGamesettingText(text, kSource, g);
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_EQ(errors[0].rfind(kSource, 0), 0u) << errors[0];
    EXPECT_EQ(g.InitLife(), 10);
  }
  Gamesetting g;
  const std::string path = "/nonexistent/dir/gamesetting.json";
  std::string error;
  EXPECT_FALSE(content::loadGamesetting(path, g, error));
  // When the file cannot be read, the error carries the full path that was passed in.
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(GamesettingLoader, WideCountsAndIntegralFloatsLoad) {
  json j = shipped();
  // Larger than 2,147,483,647, so the value would be damaged if it passed through a 32-bit int on
  // its way.
  j["_BGMChangeStarCount"] = 5'000'000'000LL;
  j["_GravityScale"] = 2;  // an integer is a fine float
  Gamesetting g;
  EXPECT_TRUE(content::loadGamesettingText(j.dump(), kSource, g).empty());
  EXPECT_EQ(g.BGMChangeStarCount(), 5'000'000'000LL);
  EXPECT_EQ(g.GravityScale(), 2.f);
}

}  // namespace
