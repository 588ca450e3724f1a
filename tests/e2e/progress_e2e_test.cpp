// The progression screens in the real program: the stage map opened from the title with the stages a save has
// reached, a run started from a chosen warp stage, the hard row after stage 18, buying lives in the shop with
// fast presses, and the automatic purchase at game start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_util.h"
#include "engine/storage/sqlite_store.h"

namespace {

using e2e::Press;
using e2e::runGame;
using e2e::SaveDir;

constexpr float kCentreX = 270, kCentreY = 480;
constexpr int kMenuPress = 100;  // the title's buttons have popped in by then

// Writes saved values before the program first runs.
void seed(const SaveDir& dir, const std::vector<std::pair<std::string, int>>& ints,
          const std::vector<std::pair<std::string, std::string>>& texts = {}) {
  auto store = eng::SqliteStore::open(dir.file("save.db"));
  for (const auto& [k, v] : ints) store->setInt(k, v);
  for (const auto& [k, v] : texts) store->setString(k, v);
}

// Where the named pick target sat in the report; a failed expectation when it is not there.
Press at(const e2e::Run& run, const std::string& name, int frame) {
  const auto& targets = run.report["game"]["pickTargets"];
  EXPECT_TRUE(targets.contains(name)) << name << " is not a pick target:\n" << targets.dump();
  if (!targets.contains(name)) return {frame, frame, -1000, -1000};
  return {frame, frame, targets[name][0].get<float>(), targets[name][1].get<float>()};
}

std::vector<int> reached(const e2e::Run& run) { return run.report["game"]["map"]["reached"].get<std::vector<int>>(); }

TEST(ProgressE2E, StageTwelveReachedOpensTwelveStagesAndAWarpStageStartsTheNextRunThere) {
  SaveDir dir;
  seed(dir, {{"ClearStageId", 12}, {"MapViewStageId", 12}, {"Tutorial", 0}});
  const auto title = runGame(dir, kMenuPress, {}, {}, "title");
  ASSERT_EQ(title.exitCode, 0) << title.out;
  const Press map = at(title, "Map_Button", kMenuPress);

  const auto opened = runGame(dir, kMenuPress + 60, e2e::pointerScript({map}), {}, "map");
  ASSERT_TRUE(opened.report["game"].contains("map")) << "the map panel is open";
  EXPECT_EQ(reached(opened), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(opened.report["game"]["map"]["normal"], true);
  EXPECT_FALSE(opened.report["game"]["pickTargets"].contains("Hard_Button_OFF")) << "no hard row before stage 19";
  for (const char* locked : {"Planet_02", "Planet_13"})
    EXPECT_FALSE(opened.report["game"]["pickTargets"].contains(locked)) << locked << " takes no taps";

  // Stage 6, a warp stage: the map reloads the game scene, and the stage generator starts the run there.
  const Press planet = at(opened, "Planet_06", kMenuPress + 50);
  const int start = kMenuPress + 200;
  const auto run = runGame(dir, start + 240, e2e::pointerScript({map, planet, {start, start + 30, kCentreX, kCentreY}}),
                           {}, "run");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto& game = run.report["game"];
  EXPECT_EQ(run.report["store"]["ContinueStep"], 4) << "the run was started by a play touch";
  EXPECT_EQ(run.report["store"]["StartStageId"], 6);
  EXPECT_EQ(run.report["store"]["WarpStageId"], 1) << "a started run resets the choice";
  EXPECT_EQ(run.report["store"]["ClearStageCount"], 6);
  EXPECT_EQ(game["stagesReached"], 6);
  EXPECT_EQ(game["stage"], 6) << "the run plays stage 6 from its first area";
  EXPECT_GE(game["area"], 21) << "stage 6 is areas 21-24";
  EXPECT_LE(game["area"], 24);
  EXPECT_EQ(game["areaName"], "5a") << "the field of stage 6";
  EXPECT_EQ(game["loop"], 0);
  EXPECT_EQ(game["mode"], "normal");
  EXPECT_EQ(game["background"], "BG06") << "the background of its first area";
  EXPECT_FALSE(game["field"].empty());
}

TEST(ProgressE2E, TheHardRowOpensOnceStageEighteenIsClearedAndAHardRunPlaysTheHardStages) {
  SaveDir dir;
  seed(dir, {{"ClearStageId", 19}, {"MapViewStageId", 18}, {"Tutorial", 0}});
  const auto title = runGame(dir, kMenuPress, {}, {}, "title");
  const Press map = at(title, "Map_Button", kMenuPress);
  // The clear production: the fade, 1 s, then stage 19 with the switch to the hard row.
  const auto produced = runGame(dir, kMenuPress + 60 * 9, e2e::pointerScript({map}), {}, "map");
  ASSERT_TRUE(produced.report["game"].contains("map"));
  EXPECT_EQ(produced.report["store"]["MapViewStageId"], 19);
  EXPECT_EQ(produced.report["store"]["IsMapNormalMode"], 0) << "the production moved on to the hard row";
  EXPECT_EQ(produced.report["game"]["map"]["normal"], false);
  EXPECT_EQ(reached(produced), (std::vector<int>{1})) << "stage 19, just opened, shows on the hard row";
  EXPECT_TRUE(produced.report["game"]["pickTargets"].contains("Hard_Button_ON") ||
              produced.report["game"]["pickTargets"].contains("Normal_Button_OFF"));

  // Opened again, the map shows the hard row with stage 19 reached and the normal button to switch back.
  const auto again = runGame(dir, kMenuPress + 60, e2e::pointerScript({map}), {}, "again");
  EXPECT_EQ(again.report["game"]["map"]["normal"], false);
  EXPECT_EQ(reached(again), (std::vector<int>{1}));
  const Press planet = at(again, "Planet_01", kMenuPress + 50);
  EXPECT_TRUE(again.report["game"]["pickTargets"].contains("Normal_Button_OFF"));

  // Stage 19 is the first hard stage: its start plays the hard list in loop 1.
  const int start = kMenuPress + 200;
  const auto run = runGame(dir, start + 120, e2e::pointerScript({map, planet, {start, start + 30, kCentreX, kCentreY}}),
                           {}, "run");
  EXPECT_EQ(run.report["game"]["stagesReached"], 19);
  EXPECT_GE(run.report["game"]["area"], 73) << "hard stage 1 is areas 73-76";
  EXPECT_LE(run.report["game"]["area"], 76);
  EXPECT_EQ(run.report["game"]["areaName"], "1aHD");
  EXPECT_EQ(run.report["game"]["loop"], 1);
  EXPECT_EQ(run.report["game"]["mode"], "hard");
  EXPECT_EQ(run.report["game"]["background"], "BG04");
}

TEST(ProgressE2E, EveryPressInTheShopBuysOneLifeEvenWhenPressesComeFast) {
  SaveDir dir;
  seed(dir, {{"Tutorial", 0}}, {{"Coin", "10"}});
  const auto title = runGame(dir, kMenuPress, {}, {}, "title");
  ASSERT_EQ(title.report["game"]["lives"], 3);
  const Press shop = at(title, "Lifeup_Button", kMenuPress);
  const auto opened = runGame(dir, kMenuPress + 60, e2e::pointerScript({shop}), {}, "shop");
  const Press buy = at(opened, "Item_Buy_on", 0);
  // Two presses one frame apart, then three more while already at the limit of 5.
  std::vector<Press> presses{shop};
  for (int f : {kMenuPress + 50, kMenuPress + 52, kMenuPress + 70, kMenuPress + 72, kMenuPress + 74})
    presses.push_back({f, f, buy.x, buy.y});
  const auto bought = runGame(dir, kMenuPress + 100, e2e::pointerScript(presses), {}, "buy");
  ASSERT_EQ(bought.exitCode, 0) << bought.out;
  EXPECT_EQ(bought.report["game"]["lives"], 5);
  EXPECT_EQ(bought.report["game"]["coins"], 8);
  EXPECT_EQ(bought.report["store"]["NowLife"], 5);
  EXPECT_EQ(bought.report["store"]["Coin"], "8");
  EXPECT_EQ(bought.report["store"]["MaxLife"], 5);
}

TEST(ProgressE2E, TheAutoBuySwitchBuysLivesAtGameStart) {
  SaveDir dir;
  seed(dir, {{"Tutorial", 0}, {"AutoBuy", 1}}, {{"Coin", "10"}});
  const auto run = runGame(dir, 30);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.report["game"]["lives"], 5);
  EXPECT_EQ(run.report["store"]["Coin"], "8");
  EXPECT_EQ(run.report["store"]["NowLife"], 5);

  // Switched off in the shop, the next start buys nothing.
  SaveDir off;
  seed(off, {{"Tutorial", 0}, {"AutoBuy", 1}}, {{"Coin", "10"}});
  const auto title = runGame(off, kMenuPress, {}, {}, "title");
  const Press shop = at(title, "Lifeup_Button", kMenuPress);
  const auto opened = runGame(off, kMenuPress + 60, e2e::pointerScript({shop}), {}, "shop");
  EXPECT_EQ(opened.report["store"]["AutoBuy"], 1);
  const Press sw = at(opened, "AutoBuy", kMenuPress + 50);
  runGame(off, kMenuPress + 80, e2e::pointerScript({shop, sw}), {}, "switch");
  seed(off, {{"NowLife", 3}});
  const auto next = runGame(off, 30, {}, {}, "next");
  EXPECT_EQ(next.report["store"]["AutoBuy"], 0);
  EXPECT_EQ(next.report["game"]["lives"], 3);
}

}  // namespace

namespace {

// A run left alone until the meteors end it, the continue declined, then the result's start button.
TEST(ProgressE2E, NewStagesSendTheResultsStartThroughTheMapWhichOpensThemAndThenStartsAFreshRun) {
  const Press begin{30, 33, kCentreX, kCentreY};
  auto targets = [](int frames, const std::vector<Press>& presses) {
    SaveDir probe;
    seed(probe, {{"ClearStageId", 5}, {"MapViewStageId", 3}, {"Tutorial", 0}});
    return runGame(probe, frames, e2e::pointerScript(presses), {}, "probe");
  };
  const Press next = at(targets(1850, {begin}), "Next_button", 1860);
  const int shown = 1900;
  const Press start = at(targets(shown, {begin, next}), "Result_Start_Button", shown + 10);

  SaveDir dir;
  seed(dir, {{"ClearStageId", 5}, {"MapViewStageId", 3}, {"Tutorial", 0}});
  const auto map = runGame(dir, shown + 10 + 60 * 4, e2e::pointerScript({begin, next, start}), {}, "map");
  ASSERT_EQ(map.exitCode, 0) << map.out;
  ASSERT_TRUE(map.report["game"].contains("map")) << "the start opened the map";
  EXPECT_EQ(map.report["game"]["map"]["production"], true);
  EXPECT_EQ(map.report["store"]["MapViewStageId"], 5) << "stages 4 and 5 were opened";
  EXPECT_EQ(reached(map), (std::vector<int>{1, 2, 3, 4, 5})) << "the opened stages show as reached";
  EXPECT_EQ(map.report["game"]["scene"], 0);

  // The same again from the same save, now with the map's OK: the game scene starts afresh.
  const Press ok = at(map, "Start_Button", shown + 10 + 60 * 4 + 10);
  SaveDir again;
  seed(again, {{"ClearStageId", 5}, {"MapViewStageId", 3}, {"Tutorial", 0}});
  const auto fresh = runGame(again, ok.to + 30, e2e::pointerScript({begin, next, start, ok}), {}, "fresh");
  EXPECT_LT(fresh.report["game"]["sceneFrame"], 40);
  EXPECT_FALSE(fresh.report["game"].contains("map")) << "the map closed";
  EXPECT_EQ(fresh.report["game"]["StartPlayGameStatus"], "Wait") << "a fresh game scene waits at the title";
  EXPECT_FALSE(fresh.report["game"]["pickTargets"].contains("Result_Start_Button"));
}

}  // namespace

namespace {

TEST(ProgressE2E, TheShopsVideoRestoresLivesOneByOneAtTheRecoveryInterval) {
  auto freshSave = [](SaveDir& d) { seed(d, {{"Tutorial", 0}}, {{"Coin", "0"}}); };
  SaveDir probe;
  freshSave(probe);
  const auto title = runGame(probe, kMenuPress, {}, {}, "title");
  const Press shop = at(title, "Lifeup_Button", kMenuPress);
  const auto opened = runGame(probe, kMenuPress + 60, e2e::pointerScript({shop}), {}, "shop");
  const Press video = at(opened, "Ads_Button_on2", kMenuPress + 80);
  const auto script = e2e::pointerScript({shop, video});
  auto livesAt = [&](int frames) {
    SaveDir d;
    freshSave(d);
    const auto run = runGame(d, frames, script, {}, "video");
    const int lives = run.report["game"]["lives"].get<int>();
    if (lives > 3) {
      EXPECT_EQ(run.report["store"]["NowLife"], lives) << "the restored lives are stored as they come";
    }
    return lives;
  };
  ASSERT_EQ(livesAt(video.to + 5), 3) << "nothing before the video has been watched";
  // The first restored life comes with the video's end, wherever the stand-in ends it.
  int lo = video.to + 5, hi = video.to + 60 * 30;
  ASSERT_EQ(livesAt(hi), 5) << "a watched video refills up to the limit";
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (livesAt(mid) >= 4 ? hi : lo) = mid;
  }
  // The recovery interval of the tuning table is 1 s: one life per 60 frames, up to the limit of 5.
  EXPECT_EQ(livesAt(hi), 4);
  EXPECT_EQ(livesAt(hi + 55), 4);
  EXPECT_EQ(livesAt(hi + 65), 5);
  EXPECT_EQ(livesAt(hi + 240), 5);
}

}  // namespace
