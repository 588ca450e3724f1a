// Real play through the built program: aim at a planet and clear it, stand still until the meteors end the run,
// and replay a recorded run to the same result.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

using e2e::Press;
using e2e::runGame;
using e2e::SaveDir;

const Press kStart{30, 33, 270, 480};

// The lowest planet on screen above the character, from a report.
const nlohmann::json* planetToAim(const nlohmann::json& game) {
  const nlohmann::json* best = nullptr;
  const float charY = game["characterPos"][1];
  for (const auto& f : game["field"]) {
    if (!f.contains("screen") || f["tag"] != "DamageObject" || f.value("name", "") != "Planet") continue;
    const float sy = f["screen"][1], wy = f["position"][1];
    if (sy < 120 || sy > 900 || wy <= charY) continue;
    if (!best || wy < (*best)["position"][1].get<float>()) best = &f;
  }
  return best;
}

TEST(Play, AimingAtAPlanetAndHoldingClearsIt) {
  // Start the run by holding at the centre: she circles that anchor and climbs towards the first planets. At
  // frame 72 let go, then aim at the nearest planet above her where it is on screen now, and hold.
  constexpr int kAim = 72;
  SaveDir dir;
  const auto probe = runGame(dir, kAim, e2e::pointerScript({{30, 10000, 270, 480}}), {}, "probe");
  ASSERT_EQ(probe.exitCode, 0) << probe.out;
  EXPECT_EQ(probe.report["game"]["score"], 0);
  const nlohmann::json* planet = planetToAim(probe.report["game"]);
  ASSERT_NE(planet, nullptr) << probe.report["game"]["field"].dump();
  const float x = (*planet)["screen"][0], y = (*planet)["screen"][1];

  SaveDir play;
  const auto run = runGame(play, kAim + 200,
                           e2e::pointerScript({{30, kAim - 1, 270, 480}, {kAim + 1, kAim + 90, x, y}}), {}, "play");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_GT(run.report["game"]["score"].get<int>(), 0) << "aimed at " << planet->dump();
  EXPECT_EQ(run.count("StartSetAnchor"), 2);
  EXPECT_GT(run.report["game"]["cameraY"].get<float>(), probe.report["game"]["cameraY"].get<float>())
      << "the camera climbs with her";
}

TEST(Play, StandingStillBringsMeteorsUntilTheRunIsOver) {
  SaveDir dir;
  const auto run = runGame(dir, 2400, e2e::pointerScript({kStart}));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto& game = run.report["game"];
  EXPECT_EQ(game["lives"], 0);
  EXPECT_EQ(game["events"]["GameOver"], 1);
  EXPECT_EQ(game["NotControl"], true);
  EXPECT_EQ(game["score"], 0);
  // The last hit: game over is announced before the hit itself.
  const long long over = run.firstFrame("GameOver");
  ASSERT_GT(over, 0);
  size_t overAt = 0, damagedAfter = 0;
  for (size_t i = 0; i < run.trace.size(); ++i) {
    if (run.trace[i]["event"] == "GameOver") overAt = i;
    if (run.trace[i]["event"] == "Damaged" && run.trace[i]["frame"] == over) damagedAfter = i;
  }
  EXPECT_GT(damagedAfter, overAt);
}

TEST(Play, ARecordedRunReplaysToTheSameReport) {
  SaveDir live, again;
  const std::string script = e2e::pointerScript(
      {kStart, {60, 140, 200, 300}, {170, 260, 380, 280}, {300, 420, 150, 250}});
  const auto first = runGame(live, 600, script, {"--record", live.file("rec.txt"), "--seed", "3"});
  ASSERT_EQ(first.exitCode, 0) << first.out;
  const auto replay = runGame(again, 600, {}, {"--input", live.file("rec.txt"), "--seed", "3"});
  ASSERT_EQ(replay.exitCode, 0) << replay.out;
  EXPECT_EQ(first.out, replay.out);
  EXPECT_EQ(first.traceText, replay.traceText);
  EXPECT_GT(first.count("StartSetAnchor"), 2) << "the run really played";
}

}  // namespace

namespace {

// The continue offer's buttons, from a run that stood still until the meteors ended it (game over at about
// frame 1280, the offer some 3 s later).
nlohmann::json offerButtons() {
  SaveDir dir;
  const auto offer = runGame(dir, 1850, e2e::pointerScript({kStart}), {}, "offer");
  EXPECT_EQ(offer.exitCode, 0) << offer.out;
  EXPECT_FALSE(offer.report["game"].contains("resultScore")) << "the offer stands before the result";
  return offer.report["game"]["pickTargets"];
}

Press tapOn(const nlohmann::json& targets, const char* name, int frame) {
  return {frame, frame + 3, targets[name][0].get<float>(), targets[name][1].get<float>()};
}

TEST(Play, AfterGameOverTheResultPanelBooksTheRunAndPlayAgainStartsAfresh) {
  const nlohmann::json buttons = offerButtons();
  ASSERT_TRUE(buttons.contains("Next_button")) << buttons.dump();
  const Press next = tapOn(buttons, "Next_button", 1860);

  SaveDir dir;
  const auto over = runGame(dir, 2000, e2e::pointerScript({kStart, next}), {}, "over");
  ASSERT_EQ(over.exitCode, 0) << over.out;
  ASSERT_EQ(over.report["game"]["events"]["GameOver"], 1);
  EXPECT_EQ(over.report["game"]["resultScore"], 0);
  EXPECT_EQ(over.report["store"]["PlayCount"], 1);
  EXPECT_EQ(over.report["store"]["ContinueCount"], 0);
  const auto& targets = over.report["game"]["pickTargets"];
  ASSERT_TRUE(targets.contains("Result_Start_Button")) << targets.dump();
  EXPECT_FALSE(targets.contains("Next_button")) << "the offer closed";
  const float x = targets["Result_Start_Button"][0], y = targets["Result_Start_Button"][1];

  SaveDir again;
  const auto run = runGame(again, 2100, e2e::pointerScript({kStart, next, {2010, 2013, x, y}}), {}, "again");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.count("GameInit"), 2) << "the game scene was loaded again";
  EXPECT_LT(run.report["game"]["sceneFrame"].get<long long>(), 100);
  EXPECT_EQ(run.report["game"]["NotControl"], false) << "the new run takes touches again";
  EXPECT_GE(run.report["game"]["lives"].get<int>(), 1);
  EXPECT_EQ(run.report["game"]["StartPlayGameStatus"], "Wait") << "back on the title, waiting for a touch";
}

TEST(Play, AVideoContinueRestoresALifeAndTheRunGoesOnUntilTheNextGameOverEndsIt) {
  const nlohmann::json buttons = offerButtons();
  ASSERT_TRUE(buttons.contains("Ads_Button_on")) << buttons.dump();
  EXPECT_FALSE(buttons.contains("Coin_Button_on")) << "a first run owns no coins";
  // The stand-in video plays 5 s of real time, which headless runs advance with the frames.
  const std::string script = e2e::pointerScript({kStart, tapOn(buttons, "Ads_Button_on", 1860)});

  SaveDir dir;
  const auto resumed = runGame(dir, 2400, script, {}, "resumed");
  ASSERT_EQ(resumed.exitCode, 0) << resumed.out;
  const auto& game = resumed.report["game"];
  EXPECT_EQ(game["events"]["GameOver"], 1);
  EXPECT_EQ(game["lives"], 1);
  EXPECT_EQ(game["NotControl"], false) << "play takes touches again";
  EXPECT_EQ(game["StartPlayGameStatus"], "GameStart");
  EXPECT_FALSE(game.contains("resultScore")) << "no result was booked";
  EXPECT_FALSE(game["pickTargets"].contains("Next_button")) << "the offer closed";
  EXPECT_EQ(resumed.report["store"]["ContinueCount"], 1);

  // Standing still again loses the restored life; with the one continue of the run spent, no offer opens.
  SaveDir dir2;
  const auto ended = runGame(dir2, 3000, script, {}, "ended");
  ASSERT_EQ(ended.exitCode, 0) << ended.out;
  EXPECT_EQ(ended.report["game"]["events"]["GameOver"], 2);
  EXPECT_EQ(ended.report["game"]["resultScore"], 0);
  const auto& targets = ended.report["game"]["pickTargets"];
  EXPECT_TRUE(targets.contains("Result_Start_Button")) << targets.dump();
  EXPECT_FALSE(targets.contains("Next_button")) << "no continue offer: " << targets.dump();
}

}  // namespace
