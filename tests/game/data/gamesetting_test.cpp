// Tuning values: the component's own defaults, the list accessors' edge rules, and the debug overrides.
#include <string>
#include <vector>

#include "tests/game/data/data_test_util.h"

namespace game::test {
namespace {

// Every scalar compared as double: bools as 0/1, ints and floats exactly.
struct ScalarCase {
  // A template so that a row can mix bool, int, float and double freely. The casts are explicit
  // here because filling the doubles straight from a braced list would be a narrowing error for
  // values such as an int variable.
  template <class A, class B>
  ScalarCase(const char* n, A g, B w) : name(n), got(double(g)), want(double(w)) {}
  // Points at the string literal in the table and is not owned.
  const char* name;
  double got, want;
};

TEST(GamesettingDefaults, MatchTheComponentTable) {
  // Built directly, with no scene or loader, so these are the values a field has when nothing sets
  // it.
  const Gamesetting g;
  // Expected values that binary cannot hold exactly carry an f suffix: a float 0.2f widened to
  // double equals another widened 0.2f but not the double 0.2. Values like 1.5 or 2.5 are exact in
  // both types and need no suffix.
  const std::vector<ScalarCase> cases = {
      {"GravityScale", g.GravityScale(), 1.5},
      {"AnchorDistMax", g.AnchorDistMax(), 2.5},
      {"AnchorDistMin", g.AnchorDistMin(), 0.5},
      {"RotationSpeedMax", g.RotationSpeedMax(), 10},
      {"RotationSpeedMin", g.RotationSpeedMin(), 2},
      {"ReleaseAnchorAfterSpeed", g.ReleaseAnchorAfterSpeed(), 15},
      {"HitWallReleaseAnchor", g.HitWallReleaseAnchor(), 1},
      {"ReverseRotation", g.ReverseRotation(), 0},
      {"UseAnchorGravityScale", g.UseAnchorGravityScale(), 0},
      {"RealRotation", g.RealRotation(), 0},
      {"CheckUpDownRotation", g.CheckUpDownRotation(), 0},
      {"TestControl", g.TestControl(), 0},
      {"ShrinkRoopTouchingTime", g.ShrinkRoopTouchingTime(), 0.2f},
      {"ShrinkRoopSpeed", g.ShrinkRoopSpeed(), 0.1f},
      {"CharacterVecLeft", g.CharacterVecLeft(), 180},
      {"CharacterVecRight", g.CharacterVecRight(), 90},
      {"isSwingOneLoop", g.isSwingOneLoop(), 0},
      {"CharacterStarClearOffsetY", g.CharacterStarClearOffsetY(), 0},
      {"ScreenTouchWidth", g.ScreenTouchWidth(), 7},
      {"ScreenEdgeTouchSize", g.ScreenEdgeTouchSize(), 30},
      {"CameraOffsetY", g.CameraOffsetY(), 1},
      {"InitLife", g.InitLife(), 10},
      {"NormalDamage", g.NormalDamage(), 1},
      {"IsUserActionExpendLife", g.IsUserActionExpendLife(), 0},
      {"InvincibleTime", g.InvincibleTime(), 5},
      {"ContinueInvicibleTime", g.ContinueInvicibleTime(), 0},
      {"InvicibleIntervalTime", g.InvicibleIntervalTime(), 0.2f},
      {"RecoveryIntervalTime", g.RecoveryIntervalTime(), 0},
      {"RecoveryLifeSE", int(g.RecoveryLifeSE()), int(SoundSE::BUY)},
      {"GameOverWaitTime", g.GameOverWaitTime(), 3},
      {"UseCoin", g.UseCoin(), 1},
      {"MaxCoin", g.MaxCoin(), 999},
      {"CoinPlanetGetCoinNum", g.CoinPlanetGetCoinNum(), 5},
      {"StarPiecePlanetPercent", g.StarPiecePlanetPercent(), 50},
      {"AdsGiveCoin", g.AdsGiveCoin(), 20},
      {"ContinueMaxCount", g.ContinueMaxCount(), 1},
      {"AdsContinueLifeNum", g.AdsContinueLifeNum(), 1},
      {"CoinContinueLifeNum", g.CoinContinueLifeNum(), 1},
      {"LifeUpAdsViewIntervalTime", g.LifeUpAdsViewIntervalTime(), 1},
      {"ResultAdsViewIntervalTime", g.ResultAdsViewIntervalTime(), 1},
      {"MapObjectMax", g.MapObjectMax(), 50},
      {"MapObjectSclMin", g.MapObjectSclMin(), 0.2f},
      {"MapObjectSclMax", g.MapObjectSclMax(), 0.8f},
      {"MapObjectDistMin", g.MapObjectDistMin(), 3},
      {"MapObjectDistMax", g.MapObjectDistMax(), 8},
      {"MapObjectSize", g.MapObjectSize(), 1},
      {"MapObjectPosXMax", g.MapObjectPosXMax(), 5.5},
      {"IsMeteorFall", g.IsMeteorFall(), 1},
      {"MeteorFallTimeMin", g.MeteorFallTimeMin(), 5.5},
      {"MeteorFallTimeMax", g.MeteorFallTimeMax(), 8.5},
      {"MeteorFallSpeedMin", g.MeteorFallSpeedMin(), 0.1f},
      {"MeteorFallSpeedMax", g.MeteorFallSpeedMax(), 0.2f},
      {"MeteorSizeMin", g.MeteorSizeMin(), 0.5},
      {"MeteorSizedMax", g.MeteorSizedMax(), 1},
      {"MeteorPlaySEDist", g.MeteorPlaySEDist(), 15},
      {"MapRootMoveSpeed", g.MapRootMoveSpeed(), 0.3f},
      {"DestroyPlanetPosY", g.DestroyPlanetPosY(), 40},
      {"TutorialEndStageID", g.TutorialEndStageID(), 5},
      {"WarpProductionTime", g.WarpProductionTime(), 0},
      {"SwingBGScrollSpeed", g.SwingBGScrollSpeed(), 2},
      {"SwingBGAddScrollSpeed", g.SwingBGAddScrollSpeed(), 0.2f},
      {"ComboBonus", g.ComboBonus(), 1},
      {"BGMChangeStarCount", double(g.BGMChangeStarCount()), 10},
      {"PauseCountSpeed", g.PauseCountSpeed(), 0},
      {"IsDebug", g.IsDebug(), 0},
      {"DebugStarNum", g.DebugStarNum(), 0},
      {"DebugTotalScore", double(g.DebugTotalScore()), 0},
      {"DebugHighScore", double(g.DebugHighScore()), 30},
      {"DebugCoin", g.DebugCoin(), 0},
      {"DebugLoginCount", g.DebugLoginCount(), 0},
      {"DebugLastLoginYear", g.DebugLastLoginYear(), 0},
      {"DebugLastLoginMonth", g.DebugLastLoginMonth(), 0},
      {"DebugLastLoginDay", g.DebugLastLoginDay(), 0},
      {"DebugPresentGetYear", g.DebugPresentGetYear(), 0},
      {"DebugPresentGetMonth", g.DebugPresentGetMonth(), 0},
      {"DebugPresentGetDay", g.DebugPresentGetDay(), 0},
      {"DebugLoginBounusReset", g.DebugLoginBounusReset(), 0},
      {"DebugWarpStageId", g.DebugWarpStageId(), 1},
  };
  // A non-fatal check, so one run lists every default that differs, each by name.
  for (const ScalarCase& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

  // Colours, vectors and texts do not fit the double comparison above and are checked on their
  // own.
  const eng::Color red{1, 0, 0, 1};
  EXPECT_EQ(g.CoinColor(), red);
  EXPECT_EQ(g.MaxCoinColor(), red);
  EXPECT_EQ(g.ScreenPos(), eng::Vec2(0, 0));
  EXPECT_EQ(g.ScreenShotSize(), eng::Vec2(0, 0));
  EXPECT_EQ(g.iPhoneApplyURL(), "");
  EXPECT_EQ(g.AndroidApplyURL(), "");
  // Looks at the stored text itself; the table above already covers the number its getter makes of
  // it.
  EXPECT_EQ(g._DebugTotalScore, "") << "empty text, read as 0";
  EXPECT_TRUE(g._ContinueNeedCoinList.empty() && g._LimitLifeReleaseStartNum.empty() && g._LoginBonusCoinList.empty() &&
              g._LoginBonusStarList.empty() && g._WarpStageList.empty() && g.PlanetRankUpScore().empty())
      << "the lists come from the scene";
}

TEST(GamesettingLists, ContinuePriceHoldsTheLastEntryForLaterStages) {
  Gamesetting g;
  // With three entries the last valid index is 2. Indices 3 and 35 lie past the end and are held
  // at 50, so the price neither falls to zero nor reads outside the list.
  g._ContinueNeedCoinList = {20, 30, 50};
  struct Case {
    int idx;
    int want;
  };
  for (const Case c : std::vector<Case>{{0, 20}, {1, 30}, {2, 50}, {3, 50}, {35, 50}})
    EXPECT_EQ(g.GetContinueNeedCoinList(c.idx), c.want) << c.idx;
}

TEST(GamesettingLists, EmptyGiftListsPayNothing) {
  // Both gift lists are still empty here, so even index 0 is outside them and must give 0 instead
  // of an element.
  const Gamesetting g;
  for (int idx : {0, 6, 100}) {
    EXPECT_EQ(g.GetLoginBonusCoin(idx), 0);
    EXPECT_EQ(g.GetLoginBonusStar(idx), 0);
  }
}

TEST(GamesettingLists, IndexedAccessorsReturnTheirEntry) {
  Gamesetting g;
  g._LoginBonusCoinList = {10, 20, 30};
  g._LoginBonusStarList = {1, 2, 3};
  g._LimitLifeReleaseStartNum = {5, 15, 25, 35, 45};
  g._PlanetRankUpScore = {100, 200, 300};
  // Only index 2 is true, so the two checks at the end would notice an index that is off by one.
  g._WarpStageList = {false, false, true};
  EXPECT_EQ(g.GetLoginBonusCoin(2), 30);
  EXPECT_EQ(g.GetLoginBonusStar(1), 2);
  EXPECT_EQ(g.GetLimitLifeReleaseStartNum(4), 45);
  EXPECT_EQ(g.GetPlanetRankUpScore(0), 100);
  EXPECT_EQ(g.PlanetRankUpScore(), (std::vector<int>{100, 200, 300}));
  EXPECT_FALSE(g.IsWarpStage(1));
  EXPECT_TRUE(g.IsWarpStage(2));
}

TEST(GamesettingLists, IndicesOutsideAListCannotReachAThreshold) {
  Gamesetting g;
  g._LimitLifeReleaseStartNum = {5};
  g._PlanetRankUpScore = {100};
  g._WarpStageList = {true};
  // Covers below the start, just past the end and far past it, for lists of one entry.
  for (int idx : {-1, 1, 50}) {
    // The answer for a missing entry has to be huge: a caller asking whether a count has reached
    // the threshold then gets no, whereas 0 would count as reached at once.
    EXPECT_GT(g.GetLimitLifeReleaseStartNum(idx), 2'000'000'000) << idx;
    EXPECT_GT(g.GetPlanetRankUpScore(idx), 2'000'000'000) << idx;
    // The single stored flag is true, so false can only come from the range rule and not from a
    // neighbouring entry.
    EXPECT_FALSE(g.IsWarpStage(idx)) << idx;
  }
}

TEST(GamesettingValues, OnlyMapRootMoveSpeedIsWritable) {
  Gamesetting g;
  // Setter and getter share one name and differ by the argument. 1 is not the default of 0.3, so
  // reading it back proves that the write took effect.
  g.MapRootMoveSpeed(1.f);
  EXPECT_EQ(g.MapRootMoveSpeed(), 1.f);
}

TEST(GamesettingValues, BigCountsAndDebugScoresAre64Bit) {
  Gamesetting g;
  // Three billion is above the 32-bit limit of 2,147,483,647 and would come back changed or
  // negative from a narrower field.
  g._BGMChangeStarCount = 3'000'000'000;
  EXPECT_GT(g.BGMChangeStarCount(), std::int64_t(2'147'483'647));
  // The debug scores are kept as text and converted when read. Eleven digits survive in full, and
  // text that is no number reads as 0 instead of throwing.
  g._DebugTotalScore = "12345678901";
  g._DebugHighScore = "not a number";
  EXPECT_EQ(g.DebugTotalScore(), 12'345'678'901);
  EXPECT_EQ(g.DebugHighScore(), 0);
}

// ---- debug overrides ----

class DebugOverrideTest : public DataScene {
 protected:
  void SetUp() override {
    // Has to come first: it creates the engine, the store and the setting and save components that
    // the lines below write to.
    DataScene::SetUp();
    // The applied mark belongs to the process and not to an object, so a test that ran earlier
    // could have left it set, and every override here would then be skipped.
    Gamesetting::ResetDebugOverridesApplied();
    // The values are chosen to be told apart in the checks: the total score needs more than 32
    // bits and the 5000 coins exceed the cap of 999. _IsDebug is left at its default of false, so
    // a test has to switch it on.
    setting->_DebugStarNum = 77;
    setting->_DebugTotalScore = "9000000000";
    setting->_DebugHighScore = "123";
    setting->_DebugCoin = 5000;
    setting->_DebugLoginCount = 4;
    setting->_DebugLastLoginYear = 2024;
    setting->_DebugLastLoginMonth = 2;
    setting->_DebugLastLoginDay = 3;
    setting->_DebugPresentGetYear = 2024;
    setting->_DebugPresentGetMonth = 2;
    setting->_DebugPresentGetDay = 2;
  }
  // Clears the mark again so that later tests in the same process start as if nothing had been
  // applied.
  void TearDown() override { Gamesetting::ResetDebugOverridesApplied(); }
};

TEST_F(DebugOverrideTest, WithDebugOffNothingIsWritten) {
  EXPECT_FALSE(setting->ApplyDebugOverrides(*save));
  // An empty store also shows that building the scene and running its first frame wrote no
  // entries.
  EXPECT_TRUE(store().entries().empty());
  // A refused call must not use up the one chance: the mark stays clear, so a later call with
  // debug on can still apply the values.
  EXPECT_FALSE(Gamesetting::DebugOverridesApplied());
}

TEST_F(DebugOverrideTest, WithDebugOnTheSaveDataIsOverriddenOncePerProcess) {
  setting->_IsDebug = true;
  EXPECT_TRUE(setting->ApplyDebugOverrides(*save));
  // Year, month and day are separate integers in the settings and are saved as one text, month
  // first and at a fixed 11 o'clock: 2024, 2 and 3 become 2/3/2024.
  EXPECT_EQ(save->LoginDate(), "2/3/2024 11:00:00 AM");
  EXPECT_EQ(save->LoginCount(), 4);
  EXPECT_EQ(save->PresentDate(), "2/2/2024 11:00:00 AM");
  // 35 is the last index of the 36 stages, so debug mode opens the whole map.
  EXPECT_EQ(save->MapViewStageId(), 35);
  EXPECT_EQ(save->ClearStageId(), 35);
  EXPECT_EQ(save->Star(), 77) << "the debug star count replaces the 2000";
  EXPECT_EQ(save->Coin(), 999) << "capped like every coin write";
  EXPECT_EQ(save->HighScore(), 123);
  EXPECT_EQ(save->TotalScore(), 9'000'000'000);

  // Changes a value the first call had set to 77. If the second call wrote anything the star count
  // would be 77 again, so the 1 that remains shows it did nothing.
  save->Star(1);
  EXPECT_FALSE(setting->ApplyDebugOverrides(*save));
  EXPECT_EQ(save->Star(), 1);
}

TEST_F(DebugOverrideTest, GiftResetMovesTheGiftDateIntoThePast) {
  setting->_IsDebug = true;
  // SetUp has also filled in a gift date of 2 February 2024. With this flag on, that date is
  // passed over for the fixed one in the year 2000.
  setting->_DebugLoginBounusReset = true;
  setting->ApplyDebugOverrides(*save);
  EXPECT_EQ(save->PresentDate(), "3/4/2000 11:00:00 AM");
  // The scene's calendar stands at 10 March 2024, long after the saved gift date, so a gift is
  // due.
  EXPECT_TRUE(save->IsPresent());
}

}  // namespace
}  // namespace game::test
