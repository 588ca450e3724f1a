// Coming back to an interrupted run: the save says a run was cut off in stage 2, the program starts again, and the
// player answers the restart prompt. Whatever the restart keys hold, the player reaches a playable game.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <variant>

#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "e2e_util.h"
#include "engine/storage/sqlite_store.h"

namespace {

using e2e::Press;
using e2e::runGame;
using e2e::SaveDir;

constexpr float kCentreX = 270, kCentreY = 480;

// What a run cut off in stage 2 leaves in the save (the stage generator's keys and the interrupted-run save).
void writeInterruptedRun(const SaveDir& dir, const std::function<void(eng::KeyValueStore&)>& extra = {}) {
  auto store = eng::SqliteStore::open(dir.file("save.db"));
  store->setInt("ClearStageCount", 2);
  store->setInt("ClearStageId", 2);
  store->setInt("ContinueClearStageCount", 1);
  store->setString("ContinueScore", "47");
  store->setString("ContinueGetCoinNum", "12");
  store->setString("ContinueHighScore", "30");
  store->setInt("ContinueLife", 2);
  store->setInt("ContinueLoopCount", 0);
  store->setInt("ContinueClearBonusRank", 2);
  store->setInt("ContinueStep", 2);
  if (extra) extra(*store);
}

bool promptShown(const e2e::Run& r) { return r.report["game"]["pickTargets"].contains("Restart_Yes_Button"); }

std::pair<float, float> target(const e2e::Run& r, const char* name) {
  const auto& at = r.report["game"]["pickTargets"][name];
  return {at[0].get<float>(), at[1].get<float>()};
}

TEST(RestartPrompt, OpensAtStartUpAndBlocksPlayTouches) {
  SaveDir dir;
  writeInterruptedRun(dir);
  // A press in the play area while the prompt is open is no play touch.
  const auto run = runGame(dir, 90, e2e::pointerScript({{40, 50, kCentreX, 300}}));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(promptShown(run)) << run.report["game"]["pickTargets"].dump();
  EXPECT_FALSE(run.report["game"]["pickTargets"].contains("SaveResetButton")) << "the title made way for the prompt";
  EXPECT_EQ(run.firstFrame("ScreenTouchStart"), -1);
  EXPECT_EQ(run.report["store"]["ContinueStep"], 2);
  EXPECT_EQ(run.report["game"]["score"], 47) << "the saved run is restored behind the prompt";
}

TEST(RestartPrompt, YesResumesTheSavedRunAndTheFirstTouchEndsTheRestart) {
  SaveDir dir;
  writeInterruptedRun(dir);
  const auto probe = runGame(dir, 30, {}, {}, "probe");
  ASSERT_TRUE(promptShown(probe)) << probe.out;
  const auto [x, y] = target(probe, "Restart_Yes_Button");

  // Yes, then (after the prompt's answer) a play touch.
  const auto answered = runGame(dir, 60, e2e::pointerScript({{30, 32, x, y}}), {}, "yes");
  ASSERT_EQ(answered.exitCode, 0) << answered.out;
  EXPECT_FALSE(promptShown(answered));
  EXPECT_EQ(answered.report["store"]["ContinueStep"], 3);
  EXPECT_EQ(answered.report["game"]["score"], 47);
  EXPECT_EQ(answered.report["game"]["coins"], 12);
  EXPECT_EQ(answered.report["game"]["lives"], 2);

  SaveDir dir2;
  writeInterruptedRun(dir2);
  const auto played = runGame(dir2, 120, e2e::pointerScript({{30, 32, x, y}, {70, 100, kCentreX, kCentreY}}), {},
                              "played");
  ASSERT_EQ(played.exitCode, 0) << played.out;
  EXPECT_GE(played.firstFrame("ScreenTouchStart"), 1) << "touches count again after yes";
  EXPECT_EQ(played.report["store"]["ContinueStep"], 0) << "the first touch of the resumed run closes the restart";
  EXPECT_GE(played.report["game"]["score"].get<int>(), 47);
  EXPECT_EQ(played.report["store"]["ContinueClearStageCount"], 1) << "the resumed run keeps its progress";
}

TEST(RestartPrompt, NoStartsAfreshInAReloadedScene) {
  SaveDir dir;
  writeInterruptedRun(dir);
  const auto probe = runGame(dir, 30, {}, {}, "probe");
  ASSERT_TRUE(promptShown(probe)) << probe.out;
  const auto [x, y] = target(probe, "Restart_No_Button");

  const auto run = runGame(dir, 150, e2e::pointerScript({{30, 32, x, y}, {100, 130, kCentreX, kCentreY}}));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // The scene was loaded again: its frame count restarted after the press.
  EXPECT_LE(run.report["game"]["sceneFrame"].get<int>(), 150 - 30);
  EXPECT_FALSE(promptShown(run));
  EXPECT_GE(run.firstFrame("ScreenTouchStart"), 1);
  EXPECT_EQ(run.report["store"]["ContinueStep"], 4);
  EXPECT_EQ(run.report["store"]["ContinueClearStageCount"], 0) << "a fresh run replaced the saved one";
  EXPECT_LT(run.report["game"]["score"].get<int>(), 47);
}

// A program killed (or a save edited) at any restart step, with any value in the restart keys: at the next start
// either the prompt is open and its yes leads into play, or the title takes a play touch straight away.
TEST(RestartPrompt, NoStoredValueLocksTheGame) {
  using Value = std::variant<int, float, std::string>;
  struct Case {
    const char* what;
    Value step;
    bool prompt;  // the saved run is offered
    std::function<void(eng::KeyValueStore&)> more;
  };
  const Case cases[] = {
      {"nothing pending", 0, false, {}},
      {"unused value 1", 1, false, {}},
      {"run saved", 2, true, {}},
      {"yes given, killed before the first touch", 3, true, {}},
      {"run begun", 4, false, {}},
      {"out of range", 5, false, {}},
      {"negative", -1, false, {}},
      {"largest int", INT_MAX, false, {}},
      {"smallest int", INT_MIN, false, {}},
      {"as text", std::string("2"), false, {}},
      {"as garbage text", std::string("zz"), false, {}},
      {"as float", 2.0f, false, {}},
      {"saved with no stage cleared", 2, false, [](eng::KeyValueStore& s) { s.setInt("ContinueClearStageCount", 0); }},
      {"saved with no life", 2, false, [](eng::KeyValueStore& s) { s.setInt("ContinueLife", 0); }},
      {"saved, keys as text", 2, false,
       [](eng::KeyValueStore& s) {
         s.setString("ContinueClearStageCount", "one");
         s.setString("ContinueLife", "x");
         s.setString("ContinueScore", "lots");
       }},
      {"saved, keys huge", 2, true,
       [](eng::KeyValueStore& s) {
         s.setInt("ContinueClearStageCount", INT_MAX);
         s.setInt("ContinueLoopCount", INT_MAX);
         s.setString("ContinueScore", "9223372036854775807");
         s.setString("ContinueGetCoinNum", "-9223372036854775808");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveDir dir;
    writeInterruptedRun(dir, [&](eng::KeyValueStore& s) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) s.setInt("ContinueStep", v);
            else if constexpr (std::is_same_v<T, float>) s.setFloat("ContinueStep", v);
            else s.setString("ContinueStep", v);
          },
          c.step);
      if (c.more) c.more(s);
    });
    const auto probe = runGame(dir, 30, {}, {}, "probe");
    ASSERT_EQ(probe.exitCode, 0) << probe.out;
    ASSERT_EQ(promptShown(probe), c.prompt) << probe.report["game"]["pickTargets"].dump();
    std::vector<Press> presses;
    if (c.prompt) {
      const auto [x, y] = target(probe, "Restart_Yes_Button");
      presses.push_back({30, 32, x, y});
    }
    presses.push_back({70, 100, kCentreX, kCentreY});
    const auto run = runGame(dir, 120, e2e::pointerScript(presses));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_GE(run.firstFrame("ScreenTouchStart"), 1) << "a play touch starts the run";
    EXPECT_EQ(run.report["game"]["StartPlayGameStatus"], "GameStart");
    if (c.prompt) EXPECT_EQ(run.report["store"]["ContinueStep"], 0);
    else EXPECT_EQ(run.report["store"]["ContinueStep"], 4);
  }
}

// A run closed in a later stage comes back in that stage, not at the first stage of its loop.
TEST(RestartPrompt, ARunClosedMidStageResumesInThatStage) {
  SaveDir dir;
  const auto played = runGame(dir, 3000, {}, {"--autoplay", "--seed", "1"}, "played");
  ASSERT_EQ(played.exitCode, 0) << played.out;
  const auto& saved = played.report["store"];
  ASSERT_GE(saved.value("ContinueStageId", 0), 2) << "the bot should get past stage 1: " << saved.dump();
  ASSERT_GE(saved.value("ContinueClearStageCount", 0), 1);
  eng::SqliteStore::open(dir.file("save.db"))->setInt("ContinueStep", 2);  // what closing the window stores

  const auto probe = runGame(dir, 30, {}, {}, "probe");
  ASSERT_TRUE(promptShown(probe)) << probe.out;
  const auto [x, y] = target(probe, "Restart_Yes_Button");
  const auto resumed = runGame(dir, 60, e2e::pointerScript({{30, 32, x, y}}), {}, "resumed");
  EXPECT_EQ(resumed.report["game"]["stage"], saved["ContinueStageId"]);
  EXPECT_EQ(resumed.report["game"]["loop"], saved["ContinueLoopCount"]);
  EXPECT_EQ(resumed.report["game"]["score"].get<long long>(), std::stoll(saved["ContinueScore"].get<std::string>()));
  EXPECT_EQ(resumed.report["store"]["ClearStageCount"], saved["ClearStageCount"]);
}

// A save written by the build before the stage key existed: every key stays, the prompt opens and the run
// resumes (at the first stage of its loop, all that save can say).
TEST(RestartPrompt, ASaveFromTheEarlierBuildStillLoadsAndResumes) {
  SaveDir dir;
  std::ifstream in(std::string(RS_E2E_FIXTURES) + "/save_before_stage_key.sql");
  std::stringstream sql;
  sql << in.rdbuf();
  ASSERT_FALSE(sql.str().empty());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("save.db").c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << (err ? err : "");

  const auto probe = runGame(dir, 30, {}, {}, "probe");
  ASSERT_EQ(probe.exitCode, 0) << probe.out;
  ASSERT_TRUE(promptShown(probe)) << probe.report.dump();
  for (const char* key :
       {"ClearStageCount", "ClearStageId", "ContinueClearStageCount", "ContinueGetCoinNum", "ContinueHighScore",
        "ContinueLife", "ContinueLoopCount", "ContinueScore", "ContinueStep", "NowLife", "ResultVisitState"})
    EXPECT_TRUE(probe.report["store"].contains(key)) << key;
  const auto [x, y] = target(probe, "Restart_Yes_Button");
  const auto resumed = runGame(dir, 120, e2e::pointerScript({{30, 32, x, y}, {70, 100, kCentreX, kCentreY}}), {},
                               "resumed");
  ASSERT_EQ(resumed.exitCode, 0) << resumed.out;
  EXPECT_GE(resumed.report["game"]["score"].get<int>(), 44);
  EXPECT_GE(resumed.report["game"]["coins"].get<int>(), 21);
  EXPECT_EQ(resumed.report["game"]["stage"], 1);
  EXPECT_EQ(resumed.report["game"]["StartPlayGameStatus"], "GameStart");
  EXPECT_EQ(resumed.report["store"]["ContinueStep"], 0);
  EXPECT_EQ(resumed.report["store"]["ContinueClearStageCount"], 2) << "the resumed run keeps its progress";
}

}  // namespace
