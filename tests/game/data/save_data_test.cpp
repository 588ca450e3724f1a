// The persistent format: defaults of a fresh store, write-through, the coin cap, odd text from outside, the date
// rules of the gift, the login streak and the video intervals, the life-limit release and the interrupted run.
#include <functional>
#include <string>
#include <vector>

#include "game/life/ads.h"
#include "game/life/life.h"
#include "game/score/clear_bonus_manager.h"
#include "tests/game/data/data_test_util.h"

namespace game::test {
namespace {

using eng::DateTime;

// Several expectations below rest on the fixture's clock starting at 3/10/2024 9:30:00 AM; a test
// that needs another moment sets it with setNow or moves it on in seconds with calendar->advance.
class SaveDataTest : public DataScene {};

TEST_F(SaveDataTest, FreshStoreReadsEveryDefaultAndWritesNothing) {
  const SaveData& s = *save;
  // The key serves only as the label of a failure; the value is read through the getter, so the
  // table tests SaveData and not the raw store.
  struct Int64Case {
    const char* key;
    std::function<std::int64_t()> get;
    std::int64_t want;
  };
  // Not every counter starts at 0: HighScore begins at 30. A changed default here also changes
  // what unreadable text reads as.
  const std::vector<Int64Case> counters = {
      {"Coin", [&] { return s.Coin(); }, 0},
      {"Star", [&] { return s.Star(); }, 0},
      {"HighScore", [&] { return s.HighScore(); }, 30},
      {"TotalScore", [&] { return s.TotalScore(); }, 0},
      {"ContinueGetCoinNum", [&] { return s.ContinueGetCoinNum(); }, 0},
      {"ContinueHighScore", [&] { return s.ContinueHighScore(); }, 0},
      {"ContinueScore", [&] { return s.ContinueScore(); }, 0},
      {"ContinueStarPiece", [&] { return s.ContinueStarPiece(); }, 0},
  };
  for (const auto& c : counters) EXPECT_EQ(c.get(), c.want) << c.key;

  struct IntCase {
    const char* key;
    std::function<int()> get;
    int want;
  };
  // Stage ids and ContinueLoopCount start at 1, the other run values of an interrupted game at 0,
  // so a fresh store has no run to resume.
  const std::vector<IntCase> ints = {
      {"MaxLife", [&] { return s.MaxLife(); }, 1},
      {"PlayCount", [&] { return s.PlayCount(); }, 0},
      {"Tutorial", [&] { return s.Tutorial(); }, 1},
      {"NowLife", [&] { return s.NowLife(); }, 1},
      {"LifeLimit", [&] { return s.LifeLimit(); }, 0},
      {"AutoBuy", [&] { return s.AutoBuy(); }, 0},
      {"LoginCount", [&] { return s.LoginCount(); }, 0},
      {"ResultVisitState", [&] { return s.ResultVisitState(); }, 0},
      {"GameStartLifeLimit", [&] { return s.GameStartLifeLimit(); }, 0},
      {"IsLimitLifeView", [&] { return s.IsLimitLifeView(); }, 0},
      {"PlanetViewLevel", [&] { return s.PlanetViewLevel(); }, 0},
      {"IsChangePlanet", [&] { return s.IsChangePlanet(); }, 0},
      {"ClearStageId", [&] { return s.ClearStageId(); }, 1},
      {"ClearStageCount", [&] { return s.ClearStageCount(); }, 0},
      {"WarpStageId", [&] { return s.WarpStageId(); }, 1},
      {"StartStageId", [&] { return s.StartStageId(); }, 1},
      {"IsMapNormalMode", [&] { return s.IsMapNormalMode(); }, 1},
      {"MapViewStageId", [&] { return s.MapViewStageId(); }, 1},
      {"ContinueLife", [&] { return s.ContinueLife(); }, 0},
      {"ContinueLoopCount", [&] { return s.ContinueLoopCount(); }, 1},
      {"ContinueStep", [&] { return s.ContinueStep(); }, 0},
      {"ContinueClearBonusRank", [&] { return s.ContinueClearBonusRank(); }, 0},
      {"ContinueClearStageCount", [&] { return s.ContinueClearStageCount(); }, 0},
      {"ContinueCount", [&] { return s.ContinueCount(); }, 0},
  };
  for (const auto& c : ints) EXPECT_EQ(c.get(), c.want) << c.key;

  EXPECT_FALSE(s.IsContinueHighScore());
  EXPECT_EQ(s.SEOnOff(), 1.f);
  EXPECT_EQ(s.BGMOnOff(), 1.f);
  // All four dates share one default far in the past, which makes the gift available and both
  // video intervals over on a new store.
  for (const std::string& d : {s.PresentDate(), s.LoginDate(), s.ShortTimeAdsViewDate(), s.LongTimeAdsViewDate()})
    EXPECT_EQ(d, "1/1/2000 12:00:00 AM");
  EXPECT_EQ(s.StarPiece(), 0);
  EXPECT_EQ(s.ResultTmpScore(), 0);

  EXPECT_TRUE(store().entries().empty()) << "a read must not write";
}

TEST_F(SaveDataTest, EveryWriteLandsInTheStoreInItsStoredFormat) {
  // The value is above the 32-bit range on purpose. Such counters are stored as decimal text,
  // while steps and flags go in as ints and the sound switches as floats.
  save->HighScore(5'000'000'000);
  save->ContinueStep(4);
  save->IsContinueHighScore(true);
  save->BGMOnOff(0.f);
  save->LoginDate("2/29/2024 1:05:09 PM");
  EXPECT_EQ(store().getString("HighScore"), "5000000000");
  // The fallback of -1 differs from the written value, so a key that was never stored can't pass
  // by accident.
  EXPECT_EQ(store().getInt("ContinueStep", -1), 4);
  EXPECT_EQ(store().getInt("IsContinueHighScore", -1), 1);
  EXPECT_EQ(store().getFloat("BGMOnOff", -1.f), 0.f);
  EXPECT_EQ(store().getString("LoginDate"), "2/29/2024 1:05:09 PM");

  // No cache: a change made behind the component's back is what the next read returns.
  store().setString("HighScore", "4242");
  // Any stored value other than 0 reads as true, not just the 1 that a write produces.
  store().setInt("IsContinueHighScore", 7);
  EXPECT_EQ(save->HighScore(), 4242);
  EXPECT_TRUE(save->IsContinueHighScore());
}

// These two live in the component only; if a setter began to write them, the empty-store check
// would fail.
TEST_F(SaveDataTest, InMemoryRunValuesAreNeverStored) {
  save->StarPiece(12);
  save->ResultTmpScore(345);
  EXPECT_EQ(save->StarPiece(), 12);
  EXPECT_EQ(save->ResultTmpScore(), 345);
  EXPECT_TRUE(store().entries().empty());
}

// Until its own key is stored, GameStartLifeLimit reads as LifeLimit: 3 gives 3. After the write
// of 2 the two are independent, so raising LifeLimit to 4 leaves it at 2.
TEST_F(SaveDataTest, GameStartLifeLimitFollowsLifeLimitUntilWritten) {
  save->LifeLimit(3);
  EXPECT_EQ(save->GameStartLifeLimit(), 3);
  save->GameStartLifeLimit(2);
  save->LifeLimit(4);
  EXPECT_EQ(save->GameStartLifeLimit(), 2);
}

TEST_F(SaveDataTest, CoinIsCappedAtMaxCoinOnWrite) {
  save->Coin(1500);
  // Checked in the store and not through the getter, as the read clamps too and would hide a write
  // that skipped the cap.
  EXPECT_EQ(store().getString("Coin"), "999");
  save->Coin(999);
  EXPECT_EQ(store().getString("Coin"), "999");
  save->Coin(-5);  // no lower bound
  // The store keeps the negative amount; it is the getter that raises it to 0.
  EXPECT_EQ(store().getString("Coin"), "-5");

  // The cap is taken from the setting at the time of use, so a change applies at once: 51 becomes
  // 50.
  setting->_MaxCoin = 50;
  save->Coin(51);
  EXPECT_EQ(save->Coin(), 50);
}

TEST_F(SaveDataTest, TextThatDoesNotParseReadsAsDefaultAndStaysInTheStore) {
  // The whole text has to be a plain integer: spaces, a plus sign, separators, a fraction or
  // trailing letters all make it unreadable. The last entry has only digits but doesn't fit in 64
  // bits. None of these is cut down to a leading number, so "12abc" gives 30 and not 12.
  for (const char* text : {"", "abc", "12abc", " 12", "12 ", "+5", "1,000", "1.5", "99999999999999999999"}) {
    store().setString("HighScore", text);
    EXPECT_EQ(save->HighScore(), 30) << '"' << text << '"';
    EXPECT_EQ(store().getString("HighScore"), text);
  }
  // Coin is expected as text, so an int under its key isn't converted and the default 0 is
  // returned.
  store().setInt("Coin", 12);  // right key, wrong stored type
  EXPECT_EQ(save->Coin(), 0);

  // The format is strict both ways: month, day and hour carry no leading zero, while minutes and
  // seconds need two digits. Hour 0 doesn't exist on a 12-hour clock, 2/30 isn't a real day, and
  // the AM or PM must be present, in capitals and last.
  for (const char* text :
       {"yesterday", "13/1/2024 1:00:00 PM", "1/1/2024 0:00:00 AM", "2/30/2024 1:00:00 PM", "1/1/2024 1:00:00",
        "1/1/2024 1:00:00 PMX", "1/1/2024 1:0:0 PM", "01/01/2024 1:00:00 PM", "1/1/2024 01:00:00 PM",
        "1/1/2024 1:00:00 pm", " 1/1/2024 1:00:00 PM", "1/1/2024  1:00:00 PM", "+1/1/2024 1:00:00 PM"}) {
    store().setString("PresentDate", text);
    EXPECT_EQ(save->PresentDate(), "1/1/2000 12:00:00 AM") << text;
    EXPECT_TRUE(save->IsPresent()) << text;  // an unreadable gift date is long past
    EXPECT_EQ(store().getString("PresentDate"), text);
  }
}

// ---- dates ----

TEST_F(SaveDataTest, PresentIsOfferedOncePerCalendarDay) {
  EXPECT_TRUE(save->IsPresent()) << "the year-2000 default is another day";
  // The last second of the day, so that a single second more is enough to reach another date.
  setNow({2024, 3, 10, 23, 59, 59});
  save->UpdatePresentDate();
  EXPECT_EQ(save->PresentDate(), "3/10/2024 11:59:59 PM");
  EXPECT_FALSE(save->IsPresent());
  calendar->advance(1);  // midnight
  EXPECT_TRUE(save->IsPresent());
  save->UpdatePresentDate();
  EXPECT_FALSE(save->IsPresent());
  // Almost 24 hours after the last gift but still 3/11. The rule compares calendar dates and not
  // elapsed time, which is why one second was enough above and a whole day isn't here.
  setNow({2024, 3, 11, 23, 59, 59});
  EXPECT_FALSE(save->IsPresent());
}

TEST_F(SaveDataTest, FirstLoginStoresTheDayAndStartsTheStreakAtZero) {
  // The stored login date is still the year-2000 default, which isn't yesterday, so the old count
  // of 5 is dropped and not raised to 6.
  save->LoginCount(5);
  save->Login();
  EXPECT_EQ(save->LoginDate(), "3/10/2024 9:30:00 AM");
  EXPECT_EQ(save->LoginCount(), 0);
}

TEST_F(SaveDataTest, SecondLoginOnTheSameDayChangesNothing) {
  // A login and a gift on 3/9 make the next login, five seconds into 3/10, raise the streak from 0
  // to 1.
  setNow({2024, 3, 9, 20, 0, 0});
  save->Login();
  save->UpdatePresentDate();
  setNow({2024, 3, 10, 0, 0, 5});
  save->Login();
  // The count has to be nonzero before the real check, or a second login that wrongly reset the
  // streak would go unnoticed.
  ASSERT_EQ(save->LoginCount(), 1);
  // A copy of all entries, so any write by the second login shows up, including a LoginDate moved
  // on to 11:59:59 PM. The comparison by index relies on the store listing its entries in the same
  // order both times.
  const auto before = store().entries();
  setNow({2024, 3, 10, 23, 59, 59});
  save->Login();
  const auto after = store().entries();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].key, before[i].key);
    EXPECT_EQ(after[i].value, before[i].value) << after[i].key;
  }
}

// Both the last login and the last gift must fall on the calendar day before now. Then the count
// of 3 becomes 4; if either is missing it goes to 0.
TEST_F(SaveDataTest, StreakGrowsOnlyAfterALoginAndAGiftOnThePreviousDay) {
  struct Case {
    const char* what;
    DateTime lastLogin, lastGift, now;
    int want;
  };
  // The second and third rows cross the leap day and the year's end, where "yesterday" can't be
  // found by subtracting one from the day number. The second also has logins only about a minute
  // apart, so hours passed don't matter.
  const std::vector<Case> cases = {
      {"login and gift yesterday", {2024, 3, 9, 8, 0, 0}, {2024, 3, 9, 8, 1, 0}, {2024, 3, 10, 7, 0, 0}, 4},
      {"late last night, early today", {2024, 2, 29, 23, 59, 0}, {2024, 2, 29, 23, 59, 30}, {2024, 3, 1, 0, 0, 1}, 4},
      {"across the year", {2023, 12, 31, 12, 0, 0}, {2023, 12, 31, 12, 0, 0}, {2024, 1, 1, 12, 0, 0}, 4},
      {"logged in yesterday but no gift", {2024, 3, 9, 8, 0, 0}, {2024, 3, 8, 8, 0, 0}, {2024, 3, 10, 7, 0, 0}, 0},
      {"gift yesterday but login two days ago",
       {2024, 3, 8, 8, 0, 0},
       {2024, 3, 9, 8, 0, 0},
       {2024, 3, 10, 7, 0, 0},
       0},
      {"a day skipped", {2024, 3, 8, 8, 0, 0}, {2024, 3, 8, 8, 0, 0}, {2024, 3, 10, 7, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Both dates are written directly in the stored text form, which sets up each history without
    // playing it through Login and UpdatePresentDate. Each round sets every input again, so the
    // rows don't depend on each other.
    save->LoginDate(c.lastLogin.toUsString());
    save->PresentDate(c.lastGift.toUsString());
    save->LoginCount(3);
    setNow(c.now);
    save->Login();
    EXPECT_EQ(save->LoginCount(), c.want) << c.what;
    // The new login is recorded even when the streak breaks; otherwise the next day would be
    // compared with an outdated date.
    EXPECT_EQ(save->LoginDate(), c.now.toUsString()) << c.what;
  }
}

TEST_F(SaveDataTest, VideoIntervalIsOverOnlyAfterItsMinutesHavePassed) {
  // Both settings are in minutes. RESULT is measured from the short date and LIFE_UP from the long
  // one.
  setting->_ResultAdsViewIntervalTime = 1;
  setting->_LifeUpAdsViewIntervalTime = 3;
  EXPECT_TRUE(save->IsAdsViewDateOver(Ads::RewardType::RESULT)) << "year-2000 default";
  EXPECT_TRUE(save->IsAdsViewDateOver(Ads::RewardType::LIFE_UP)) << "year-2000 default";

  save->UpdateAdsViewDate(Ads::RewardTimeType::SHORT);
  EXPECT_EQ(save->ShortTimeAdsViewDate(), "3/10/2024 9:30:00 AM");
  EXPECT_EQ(save->LongTimeAdsViewDate(), "1/1/2000 12:00:00 AM") << "SHORT leaves the long date alone";
  // The interval has to be exceeded, not just reached: with 1 minute set, 60 s is still too early
  // and 61 s is over.
  for (int s : {0, 1, 30, 59, 60}) {
    // Each offset is counted from the fixed start, so the steps don't add up. The loop leaves the
    // clock at 60 s, and the next advance makes it 61.
    setNow(DateTime{2024, 3, 10, 9, 30, 0}.addSeconds(s));
    EXPECT_FALSE(save->IsAdsViewDateOver(Ads::RewardType::RESULT)) << s << " s after";
  }
  calendar->advance(1);
  EXPECT_TRUE(save->IsAdsViewDateOver(Ads::RewardType::RESULT)) << "61 s after";

  // BOTH: the long interval uses its own date and its own minutes.
  save->UpdateAdsViewDate(Ads::RewardTimeType::BOTH);
  EXPECT_EQ(save->ShortTimeAdsViewDate(), save->LongTimeAdsViewDate());
  // 61 s is past the 1-minute interval but short of the 3 minutes (180 s) for LIFE_UP. The 120 s
  // added below bring it to 181, just over.
  calendar->advance(61);
  EXPECT_TRUE(save->IsAdsViewDateOver(Ads::RewardType::RESULT));
  EXPECT_FALSE(save->IsAdsViewDateOver(Ads::RewardType::LIFE_UP));
  calendar->advance(120);
  EXPECT_TRUE(save->IsAdsViewDateOver(Ads::RewardType::LIFE_UP));

  // Only the long interval starts again; the short date is still the one stamped 181 s ago, so
  // RESULT stays available.
  save->UpdateAdsViewDate(Ads::RewardTimeType::LONG);
  EXPECT_FALSE(save->IsAdsViewDateOver(Ads::RewardType::LIFE_UP));
  EXPECT_TRUE(save->IsAdsViewDateOver(Ads::RewardType::RESULT)) << "LONG leaves the short date alone";
}

TEST_F(SaveDataTest, IntervalOfManyDaysIsExactlyThatManyMinutes) {
  // 3067 minutes in all. A check that looked only at the minutes part of the elapsed time would
  // see 7 and never reach the interval.
  setting->_LifeUpAdsViewIntervalTime = 2 * 1440 + 3 * 60 + 7;  // 2 days 3 h 7 min
  save->UpdateAdsViewDate(Ads::RewardTimeType::LONG);
  // Exactly 184,020 s, the last moment at which the interval still counts as running. The
  // multiplication is done in 64 bits.
  calendar->advance(std::int64_t(setting->_LifeUpAdsViewIntervalTime) * 60);
  EXPECT_FALSE(save->IsAdsViewDateOver(Ads::RewardType::LIFE_UP));
  calendar->advance(1);
  EXPECT_TRUE(save->IsAdsViewDateOver(Ads::RewardType::LIFE_UP));
}

TEST_F(SaveDataTest, UnknownRewardValuesAnswerFalseAndStoreNothing) {
  // The enums are cast from numbers without an enumerator. The unknown reward must not fall
  // through to one of the known intervals, both of which would be over on a fresh store and answer
  // true.
  EXPECT_FALSE(save->IsAdsViewDateOver(static_cast<Ads::RewardType>(2)));
  save->UpdateAdsViewDate(static_cast<Ads::RewardTimeType>(3));
  EXPECT_TRUE(store().entries().empty());
}

// ---- life limit ----

TEST_F(SaveDataTest, LifeLimitCountsTheThresholdsThatStarHasReached) {
  setting->_LimitLifeReleaseStartNum = {10, 30, 60, 100, 150};
  struct Case {
    std::int64_t star;
    int want;
  };
  // A threshold counts as soon as it is equalled: 29 stars reach only 10 and give 1, 30 gives 2,
  // and 99 reaches 10, 30 and 60 and gives 3. The last row is past the 32-bit range, so the
  // comparison has to be made in 64 bits.
  for (const Case c :
       std::vector<Case>{{0, 0}, {9, 0}, {10, 1}, {29, 1}, {30, 2}, {99, 3}, {100, 4}, {150, 5}, {5'000'000'000, 5}}) {
    // Puts the limit back to 0 so that each row is computed afresh and not left over from the row
    // before.
    save->LifeLimit(0);
    save->Star(c.star);
    save->UpdateLifeLimit();
    EXPECT_EQ(save->LifeLimit(), c.want) << "Star " << c.star;
  }
}

TEST_F(SaveDataTest, LifeLimitNoticeIsRaisedOnlyWhenTheLimitChanges) {
  setting->_LimitLifeReleaseStartNum = {10, 30, 60, 100, 150};
  save->Star(9);
  // 9 stars reach no threshold, so the limit is 0 before and after and no notice is raised.
  save->UpdateLifeLimit();
  EXPECT_EQ(save->IsLimitLifeView(), 0);
  save->Star(30);
  save->UpdateLifeLimit();
  EXPECT_EQ(save->LifeLimit(), 2);
  EXPECT_EQ(save->IsLimitLifeView(), 1);
  save->IsLimitLifeView(0);  // the result screen showed it
  // The same 30 stars give 2 again. Without the comparison to the stored limit, a notice already
  // dismissed would come back on each update.
  save->UpdateLifeLimit();
  EXPECT_EQ(save->IsLimitLifeView(), 0);
  save->Star(0);  // a drop is a change too
  save->UpdateLifeLimit();
  EXPECT_EQ(save->LifeLimit(), 0);
  EXPECT_EQ(save->IsLimitLifeView(), 1);
}

TEST_F(SaveDataTest, LifeLimitWithoutThresholdsStaysAtZero) {
  // This test sets no thresholds, so there is nothing to reach, however many stars there are.
  save->Star(1'000'000);
  save->UpdateLifeLimit();
  EXPECT_EQ(save->LifeLimit(), 0);
}

// ---- interrupted run ----

class InterruptedRunTest : public DataScene {
 protected:
  // Puts a run in play: the token of 3 is what a pause saves as ContinueClearBonusRank, and step 4
  // is the state from which a run is saved.
  void SetUp() override {
    DataScene::SetUp();
    bonus = engine.createObject("ClearBonus")->addComponent<ClearBonusManager>();
    engine.frame();
    bonus->Token(3);
    save->ContinueStep(4);  // playing
  }
  // The life count is static and outlives the scene, so it is cleared to keep it out of the next
  // test.
  void TearDown() override { Life::Count(0); }
  ClearBonusManager* bonus = nullptr;
};

TEST_F(InterruptedRunTest, PauseOrQuitSavesARunWithStagesAndLivesLeft) {
  for (bool quit : {false, true}) {
    // The first pass leaves the step at 2, so the playing state is set again before the quit is
    // tried.
    save->ContinueStep(4);
    save->ContinueClearStageCount(2);
    Life::Count(2);
    if (quit) engine.appQuit();
    else engine.appPause(true);
    EXPECT_EQ(save->ContinueStep(), 2) << (quit ? "quit" : "pause");
    EXPECT_EQ(save->ContinueLife(), 2);
    EXPECT_EQ(save->ContinueClearBonusRank(), 3);
  }
}

TEST_F(InterruptedRunTest, WithTheClearBonusManagerGoneTheSavedRankStands) {
  // With no manager to ask, the rank of 5 must stay and not be replaced by 0, while lives and step
  // are saved as usual.
  save->ContinueClearBonusRank(5);
  save->ContinueClearStageCount(2);
  Life::Count(2);
  engine.destroy(&bonus->gameObject());
  engine.frame();
  engine.appPause(true);
  EXPECT_EQ(save->ContinueStep(), 2);
  EXPECT_EQ(save->ContinueLife(), 2);
  EXPECT_EQ(save->ContinueClearBonusRank(), 5);
}

TEST_F(InterruptedRunTest, NothingToResumeStoresStepZeroAndKeepsTheSavedRun) {
  // The saved rank of 1 differs from the live token of 3, so an overwrite shows in each row, even
  // in the first, where the live lives happen to equal the saved 3.
  save->ContinueLife(3);
  save->ContinueClearBonusRank(1);
  struct Case {
    int stages;
    int lives;
  };
  // A run is worth saving only with at least one cleared stage and more than 0 lives. Each
  // condition fails alone, then both together, and a negative life count is treated like none.
  for (const Case c : std::vector<Case>{{0, 3}, {1, 0}, {0, 0}, {2, -1}}) {
    save->ContinueStep(4);
    save->ContinueClearStageCount(c.stages);
    Life::Count(c.lives);
    engine.appPause(true);
    EXPECT_EQ(save->ContinueStep(), 0) << c.stages << " stages, " << c.lives << " lives";
    EXPECT_EQ(save->ContinueLife(), 3);
    EXPECT_EQ(save->ContinueClearBonusRank(), 1);
  }
}

// The pause stores step 2 in case the process never comes back. When it does come back the game is
// still in memory, so the offer is withdrawn by setting 0.
TEST_F(InterruptedRunTest, ResumeClearsTheRestartOffer) {
  save->ContinueClearStageCount(1);
  Life::Count(1);
  engine.appPause(true);
  ASSERT_EQ(save->ContinueStep(), 2);
  engine.appPause(false);
  EXPECT_EQ(save->ContinueStep(), 0);
}

TEST_F(InterruptedRunTest, APendingRestartKeepsItsSavedRunThroughAPause) {
  // A relaunch found a saved run (step 2: the prompt is open) or the player chose to restart it (step 3). The title
  // has its own lives and no milestones paid; neither may replace the saved run's.
  for (int pending : {2, 3}) {
    // The saved run has 2 lives and rank 5, the live scene 7 lives and token 3, so any mix-up
    // between them is visible.
    save->ContinueClearStageCount(4);
    save->ContinueLife(2);
    save->ContinueClearBonusRank(5);
    save->ContinueStep(pending);
    Life::Count(7);
    engine.appPause(true);
    // Step 3 goes to the store as 2 during the pause and must come back as 3 on resume, so the
    // pending step has to be remembered across the two calls. A pending 2 stays 2 here, whereas a
    // pause from play ends at 0.
    EXPECT_EQ(save->ContinueStep(), 2) << pending << ": a relaunch still offers the run";
    EXPECT_EQ(save->ContinueLife(), 2) << pending;
    EXPECT_EQ(save->ContinueClearBonusRank(), 5) << pending;
    engine.appPause(false);
    EXPECT_EQ(save->ContinueStep(), pending) << "the restart goes on where it was";
  }
  // Once the restarted run is in play, a pause saves it as usual.
  save->ContinueStep(4);
  // The live count is still the 7 set in the loop. With step 4 it now replaces the saved 2, and
  // the token of 3 replaces the rank of 5.
  engine.appPause(true);
  EXPECT_EQ(save->ContinueLife(), 7);
  EXPECT_EQ(save->ContinueClearBonusRank(), 3);
  engine.appPause(false);
  EXPECT_EQ(save->ContinueStep(), 0);
}

TEST_F(InterruptedRunTest, QuitAfterAPauseSavesTheRunAsItStandsThen) {
  save->ContinueClearStageCount(1);
  Life::Count(3);
  engine.appPause(true);  // the window lost focus; the game goes on running
  Life::Count(1);
  // The step is already 2 from the pause, just as with a pending restart, but here it is the
  // running game's own save. The quit must therefore overwrite it: lives go from 3 to 1.
  engine.appQuit();
  EXPECT_EQ(save->ContinueStep(), 2);
  EXPECT_EQ(save->ContinueLife(), 1);
}

}  // namespace
}  // namespace game::test
