// The autoplay bot driving the real program: it plays a run that scores and climbs, the same seed gives the same
// run, what it does can be recorded and replayed, and a replay file takes the finger from it.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

using e2e::runGame;
using e2e::SaveDir;

// About 40 s of play after the start-up.
constexpr int kPlayFrames = 2460;

TEST(Autoplay, PlaysARunThatScoresAndClimbs) {
  for (const char* seed : {"3", "4"}) {
    SaveDir dir;
    const auto run = runGame(dir, kPlayFrames, {}, {"--autoplay", "--seed", seed});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto& game = run.report["game"];
    EXPECT_EQ(game["StartPlayGameStatus"], "GameStart") << "seed " << seed;
    EXPECT_GT(game["score"].get<long long>(), 0) << "seed " << seed;
    // The camera only climbs with her; planets stand 3 to 8 units apart, so this is several of them.
    EXPECT_GT(game["cameraY"].get<double>(), 40.0) << "seed " << seed;
    EXPECT_GT(run.count("StartSetAnchor"), 5) << "seed " << seed;
    EXPECT_EQ(run.report["store"]["ContinueStep"], 4) << "the run was started by a play touch";
  }
}

TEST(Autoplay, ThreeMinutesOfPlayMakeCombosAndTheReportSaysHowFarTheRunGot) {
  SaveDir dir;
  const auto run = runGame(dir, 3 * 3600, {}, {"--autoplay", "--seed", "7"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto& game = run.report["game"];
  const auto& play = game["play"];
  EXPECT_GE(game["stagesReached"].get<int>(), 3) << "about half a minute a stage";
  EXPECT_EQ(game["stage"], game["stagesReached"]) << "a first run from stage 1 counts stages as it plays them";
  EXPECT_EQ(game["loop"], 0);
  EXPECT_EQ(game["mode"], "normal");
  EXPECT_GE(play["combos"].get<int>(), 3) << "clusters make combos";
  EXPECT_GE(play["bestCombo"].get<int>(), 2);
  EXPECT_EQ(play["combos"].get<int>(),
            play["combos2"].get<int>() + play["combos3"].get<int>() + play["combos4plus"].get<int>());
  EXPECT_GT(play["clears"].get<long long>(), play["comboClears"].get<long long>());
  EXPECT_GE(play["comboClears"].get<long long>(), play["combos"].get<long long>());
  // Every life lost is booked under one cause; the trace counts the same hits.
  EXPECT_EQ(play["hits"]["total"].get<long long>(), run.count("Damaged"));
  EXPECT_GT(play["playFrames"].get<long long>(), 2 * 3600);
  // The walls only brush her: no contact lasts a second.
  EXPECT_GT(play["wallFrames"].get<long long>(), 0) << "she does meet the walls";
  EXPECT_LT(play["longestWallPin"].get<long long>(), 60);
}

TEST(Autoplay, AtTheGameOverItPaysForTheContinueAndPlaysOnUntilTheNextOne) {
  // The bot seldom loses all its lives: try seeds that met a game over within 19.5 minutes when this was written
  // (the field, the physics and the bot decide which do; the playtest's table shows them) until one does.
  bool met = false;
  for (const char* seed : {"27", "11", "40", "36"}) {
    SaveDir dir;
    const auto run = runGame(dir, 70200, {}, {"--autoplay", "--seed", seed});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto& play = run.report["game"]["play"];
    if (play["firstGameOverFrame"].get<long long>() < 0) continue;
    met = true;
    SCOPED_TRACE(std::string("seed ") + seed);
    EXPECT_EQ(play["continues"], 1);
    EXPECT_EQ(run.report["store"]["ContinueCount"], 1);
    EXPECT_GE(play["gameOverFrame"].get<long long>(), play["firstGameOverFrame"].get<long long>())
        << "a second game over, if any, comes after the continue";
    EXPECT_LE(run.count("GameOver"), 2) << "one continue per run; the second game over ends it";
    // Lives were back and play went on: more frames of play than there were scene frames before the game over.
    EXPECT_GT(play["playFrames"].get<long long>(), play["firstGameOverFrame"].get<long long>());
    break;
  }
  EXPECT_TRUE(met) << "none of the seeds met a game over; pick seeds from the playtest's table";
}

TEST(Autoplay, SameSeedGivesTheSameRunAndADifferentSeedAnother) {
  SaveDir a, b, c;
  const auto one = runGame(a, 1500, {}, {"--autoplay", "--seed", "5"});
  const auto two = runGame(b, 1500, {}, {"--autoplay", "--seed", "5"});
  const auto other = runGame(c, 1500, {}, {"--autoplay", "--seed", "6"});
  ASSERT_EQ(one.exitCode, 0) << one.out;
  EXPECT_EQ(one.out, two.out);
  EXPECT_EQ(one.traceText, two.traceText);
  EXPECT_NE(one.report["game"]["field"], other.report["game"]["field"]) << "the seed shapes the field";
}

TEST(Autoplay, RecordedPlayReplaysToTheSameRun) {
  SaveDir dir;
  const std::string script = dir.file("bot.input");
  // A minute of play: long enough that a press a fraction of a pixel off would have sent the run elsewhere.
  const auto played = runGame(dir, 3600, {}, {"--autoplay", "--seed", "3", "--record", script}, "played");
  ASSERT_EQ(played.exitCode, 0) << played.out;
  ASSERT_GT(played.count("StartSetAnchor"), 3) << "the bot played";
  std::ifstream in(script);
  const std::string recorded((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(std::count(recorded.begin(), recorded.end(), '\n'), 4) << recorded;

  SaveDir again;
  const auto replayed = runGame(again, 3600, recorded, {"--seed", "3"}, "replayed");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
  EXPECT_EQ(played.report["game"], replayed.report["game"]);
  EXPECT_EQ(played.traceText, replayed.traceText);
}

TEST(Autoplay, AReplayFileTakesTheFingerFromTheBot) {
  SaveDir dir;
  // A script without a single press: with it the bot must not touch.
  const auto run = runGame(dir, 300, "# no presses\n", {"--autoplay"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.report["game"]["StartPlayGameStatus"], "Wait");
  EXPECT_EQ(run.firstFrame("ScreenTouchStart"), -1);
}

}  // namespace
