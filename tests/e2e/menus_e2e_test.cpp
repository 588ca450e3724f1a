// The title's menus as a player meets them: every title button opens its panel over the title (the title's
// buttons go), the panel's back button brings the title back, and none of it starts a run.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

using e2e::Press;
using e2e::runGame;
using e2e::SaveDir;

// Where a named pick target sat in a report, in the same picture pixels that a Press takes, so x
// and y can go straight into a pointer script. They stay at -1 when found is false, so a test
// checks found before it taps there.
struct Target {
  float x = -1, y = -1;
  bool found = false;
};

// Looks a button up by name among the pick targets the report lists at the run's last frame. An
// absent name is an ordinary answer, which the tests use to show that a panel or the title has
// gone. The report itself must hold "game" and "pickTargets", because operator[] on a const json
// does not add missing keys.
Target target(const nlohmann::json& report, const std::string& name) {
  Target t;
  const auto& picks = report["game"]["pickTargets"];
  if (picks.contains(name)) {
    t.x = picks[name][0].get<float>();
    t.y = picks[name][1].get<float>();
    t.found = true;
  }
  return t;
}

constexpr int kOpenAt = 40;   // well after the start-up guard
constexpr int kBackAt = 100;  // the panel has popped in and the title has left

// Button positions are not written into the test but learned from shorter runs. Each runGame
// starts the program from frame 0 again, so a longer run repeats the earlier taps and adds one
// whose place the run before it reported. The tags keep the runs' trace, input and error files
// apart in the shared folder.
TEST(TitleMenus, EachButtonOpensItsPanelAndItsBackButtonReturnsToTheTitle) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  ASSERT_EQ(title.exitCode, 0) << title.out;
  const struct {
    const char* button;
    const char* back;
  } rows[] = {
      {"Lifeup_Button", "LifeUpBackButton"},    {"Map_Button", "Start_Button"},
      {"Total_Button", "TotalClearBackButton"}, {"Hints_Button", "Hints_Close_Button"},
      {"Option_Button", "Close_Button"},
  };
  for (const auto& r : rows) {
    const Target b = target(title.report, r.button);
    ASSERT_TRUE(b.found) << r.button;
    const std::string open = e2e::pointerScript({{kOpenAt, kOpenAt + 1, b.x, b.y}});
    // Stops at 95 frames, before the back tap's frame 100, so the report shows the panel as that
    // tap will find it.
    const auto opened = runGame(dir, kBackAt - 5, open, {}, std::string(r.button) + "_open");
    ASSERT_EQ(opened.exitCode, 0) << opened.out;
    const Target back = target(opened.report, r.back);
    ASSERT_TRUE(back.found) << r.button << " opens a panel with " << r.back;
    EXPECT_FALSE(target(opened.report, r.button).found) << r.button << ": the title has gone";
    EXPECT_EQ(opened.report["game"]["StartPlayGameStatus"], "Menu") << r.button;

    // The opening tap has to be repeated, since the program starts anew and would otherwise show
    // the title at frame 100, with no panel to close.
    const std::string both = e2e::pointerScript(
        {{kOpenAt, kOpenAt + 1, b.x, b.y}, {kBackAt, kBackAt + 1, back.x, back.y}});
    const auto closed = runGame(dir, kBackAt + 60, both, {}, std::string(r.button) + "_close");
    ASSERT_EQ(closed.exitCode, 0) << closed.out;
    EXPECT_FALSE(target(closed.report, r.back).found) << r.button << ": the panel has gone";
    EXPECT_TRUE(target(closed.report, r.button).found) << r.button << ": the title is back";
    EXPECT_EQ(closed.report["game"]["StartPlayGameStatus"], "Wait") << r.button;
    EXPECT_EQ(closed.count("ScreenTouchStart"), 0) << r.button << ": menu taps never start a run";
  }
}

// Three touches in one run: 40 opens the options, 100 closes them and 170 lands on the bare title.
// Only the last may count as a play touch, hence exactly one ScreenTouchStart.
TEST(TitleMenus, ATouchOnTheTitleAfterAPanelClosedStartsTheRunAndTheTitleLeaves) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  const Target b = target(title.report, "Option_Button");
  const auto opened = runGame(dir, kBackAt - 5, e2e::pointerScript({{kOpenAt, kOpenAt + 1, b.x, b.y}}), {}, "o");
  const Target back = target(opened.report, "Close_Button");
  ASSERT_TRUE(back.found);
  // 260 frames leave 90 after the touch at 170, which is a second and a half at 60 frames a
  // second, enough for the title to finish leaving.
  const auto run = runGame(dir, 260,
                           e2e::pointerScript({{kOpenAt, kOpenAt + 1, b.x, b.y},
                                               {kBackAt, kBackAt + 1, back.x, back.y},
                                               {170, 200, 270, 400}}),
                           {}, "play");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.report["game"]["StartPlayGameStatus"], "GameStart");
  EXPECT_EQ(run.count("ScreenTouchStart"), 1);
  // The title's leave animation is over within a second and a half: its buttons are gone.
  EXPECT_FALSE(target(run.report, "Option_Button").found);
}

// A second tap while the title is still fading out after the first (a double tap) is no tap: it opened a second
// panel under which the title came back when the first one closed, or wiped the save, or restarted the game.
TEST(TitleMenus, ASecondTapOnTheLeavingTitleDoesNothing) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  const Target map = target(title.report, "Map_Button");
  ASSERT_TRUE(map.found);
  const auto opened = runGame(dir, kBackAt - 5, e2e::pointerScript({{kOpenAt, kOpenAt + 1, map.x, map.y}}), {}, "map");
  const Target ok = target(opened.report, "Start_Button");
  ASSERT_TRUE(ok.found);
  // Frame 46 is four frames after the first tap's release at 42, while the title's buttons are
  // still listed as pick targets.
  constexpr int kSecondAt = kOpenAt + 6;
  constexpr int kFrames = kBackAt + 60;
  // Runs frames 0 to 45 and ends just before the second tap. This shows that each button is still
  // there to be hit; without it the test could pass merely because the tap met empty space.
  const auto leaving = runGame(dir, kSecondAt, e2e::pointerScript({{kOpenAt, kOpenAt + 1, map.x, map.y}}), {}, "fading");
  for (const char* second : {"Map_Button", "Option_Button", "TutorialButton", "SaveResetButton"}) {
    SCOPED_TRACE(second);
    const Target t = target(title.report, second);
    ASSERT_TRUE(t.found);
    ASSERT_TRUE(target(leaving.report, second).found) << "still on screen, fading, when the second tap comes";
    // The third tap presses the first map's OK button. If the second tap had opened another panel,
    // its button would still be listed after that.
    const auto run = runGame(dir, kFrames,
                             e2e::pointerScript({{kOpenAt, kOpenAt + 1, map.x, map.y},
                                                 {kSecondAt, kSecondAt + 1, t.x, t.y},
                                                 {kBackAt, kBackAt + 1, ok.x, ok.y}}),
                             {}, "twice");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // With 160 frames the last one is 159. A scene loaded again would count from its own start and
    // report a smaller number.
    EXPECT_EQ(run.report["game"]["sceneFrame"], kFrames - 1) << "the game scene was not started again";
    // The save folder was prepared with Tutorial set to 0. The default of 1 makes a store that has
    // lost the key fail here.
    EXPECT_EQ(run.report["store"].value("Tutorial", 1), 0) << "the save is as it was";
    EXPECT_FALSE(target(run.report, "Start_Button").found) << "no second map";
    EXPECT_FALSE(target(run.report, "Close_Button").found) << "no options";
    EXPECT_TRUE(target(run.report, "Map_Button").found) << "the title is back";
    EXPECT_EQ(run.report["game"]["StartPlayGameStatus"], "Wait");
  }
}

TEST(TitleMenus, EachSoundSwitchIsStoredAppliedAtOnceAndStaysOffAfterARestart) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  const Target option = target(title.report, "Option_Button");
  const auto opened = runGame(dir, kBackAt - 5, e2e::pointerScript({{kOpenAt, kOpenAt + 1, option.x, option.y}}), {},
                              "open");
  const struct {
    const char* name;
    const char* key;
    const char* volume;
  } switches[] = {{"BGM_Switch", "BGMOnOff", "music"}, {"SE_Switch", "SEOnOff", "effects"}};
  for (const auto& sw : switches) {
    SCOPED_TRACE(sw.name);
    // Each switch gets its own save, so turning one off cannot affect the other's check. The three
    // runs below share that save and depend on their order: off, restart, on again.
    SaveDir run;
    const Target t = target(opened.report, sw.name);
    ASSERT_TRUE(t.found);
    const auto off = runGame(
        run, kBackAt + 20,
        e2e::pointerScript({{kOpenAt, kOpenAt + 1, option.x, option.y}, {kBackAt, kBackAt + 1, t.x, t.y}}), {}, "off");
    ASSERT_EQ(off.exitCode, 0) << off.out;
    EXPECT_EQ(off.report["store"][sw.key], 0);
    EXPECT_EQ(off.report["game"]["soundVolumes"][sw.volume], 0.0) << "applied at once";
    for (const auto& other : switches) {
      // Comparing the pointers is enough, as both come from the same array and an entry's key is
      // the same pointer in either loop.
      if (other.key == sw.key) continue;
      // A switch that was never touched may have no stored value, so a missing key counts as on.
      EXPECT_NE(off.report["store"].value(other.key, 1.0), 0.0) << "the other stays on";
    }
    // A new start of the program: the switch is still off, and a tap's sound plays at its volume.
    const auto again = runGame(run, kOpenAt + 10, e2e::pointerScript({{kOpenAt, kOpenAt + 1, option.x, option.y}}), {},
                               "again");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.report["store"][sw.key], 0);
    EXPECT_EQ(again.report["game"]["soundVolumes"][sw.volume], 0.0);
    // Turned on again.
    const auto on = runGame(
        run, kBackAt + 20,
        e2e::pointerScript({{kOpenAt, kOpenAt + 1, option.x, option.y}, {kBackAt, kBackAt + 1, t.x, t.y}}), {}, "on");
    EXPECT_EQ(on.report["store"][sw.key], 1);
    EXPECT_EQ(on.report["game"]["soundVolumes"][sw.volume], 1.0);
  }
}

// One script serves all three runs, and only the frame count differs. Cutting it at 130, 160 and
// 300 frames catches the credits, the splash and the game scene in turn.
TEST(TitleMenus, TheCreditsLeadThroughTheSplashBackToTheGame) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  const Target option = target(title.report, "Option_Button");
  const auto opened = runGame(dir, kBackAt - 5, e2e::pointerScript({{kOpenAt, kOpenAt + 1, option.x, option.y}}), {},
                              "open");
  const Target credits = target(opened.report, "Credits_Button");
  ASSERT_TRUE(credits.found);
  const std::vector<Press> presses = {{kOpenAt, kOpenAt + 1, option.x, option.y},
                                      {kBackAt, kBackAt + 1, credits.x, credits.y},
                                      {kBackAt + 40, kBackAt + 41, 270, 480}};
  // Ends at 130 frames, ahead of the tap at 140 that leaves the credits.
  const auto inCredits = runGame(dir, kBackAt + 30, e2e::pointerScript(presses), {}, "credits");
  EXPECT_EQ(inCredits.report["game"]["scene"], 2);
  const auto inSplash = runGame(dir, kBackAt + 60, e2e::pointerScript(presses), {}, "splash");
  EXPECT_EQ(inSplash.report["game"]["scene"], 1) << "a tap on the credits goes on to the splash";
  const auto back = runGame(dir, kBackAt + 200, e2e::pointerScript(presses), {}, "back");
  ASSERT_EQ(back.exitCode, 0) << back.out;
  EXPECT_EQ(back.report["game"]["scene"], 0) << "the splash starts the game scene";
  EXPECT_TRUE(target(back.report, "Option_Button").found) << "with its title";
}

TEST(TitleMenus, TheHintsTurnPageByArrowAndByDrag) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  const Target hints = target(title.report, "Hints_Button");
  const auto opened = runGame(dir, kBackAt - 5, e2e::pointerScript({{kOpenAt, kOpenAt + 1, hints.x, hints.y}}), {},
                              "open");
  const Target right = target(opened.report, "Right");
  ASSERT_TRUE(right.found);
  EXPECT_FALSE(target(opened.report, "Left").found) << "no way back from the first page";
  // The right arrow, then a drag to the left across half a page: page 3.
  const std::string script = e2e::pointerScript({{kOpenAt, kOpenAt + 1, hints.x, hints.y},
                                                 {kBackAt, kBackAt + 1, right.x, right.y},
                                                 {kBackAt + 40, kBackAt + 60, 420, 400}});
  // Between the press and its release the finger moves left in steps.
  std::string moves;
  // Twenty steps of 12 pixels: x is 408 at frame 141 and 180 at frame 160, so the finger travels
  // 240 pixels to the left before the release at 161.
  for (int f = kBackAt + 41; f <= kBackAt + 60; ++f)
    moves += std::to_string(f) + " 1 " + std::to_string(420 - (f - kBackAt - 40) * 12) + " 400\n";
  // pointerScript can only hold a press in one place, so the moves are spliced into its text by
  // hand.
  std::string full;
  {
    std::istringstream in(script);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      full += line + "\n";
      if (++n == 5) full += moves;  // after the drag's press
    }
  }
  const auto run = runGame(dir, kBackAt + 120, full, {}, "pages");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(target(run.report, "Left").found) << "past the first page";
  // Counted from 1: the arrow leads from page 1 to 2 and the drag from 2 to 3. Either one failing
  // would leave a lower number.
  EXPECT_EQ(run.report["game"]["hintsPage"], 3);
}

}  // namespace

namespace {

using e2e::runGame;
using e2e::SaveDir;

// The pause button's pick target name in the HUD.
constexpr const char* kPause = "PauseButton";

TEST(GuidedFirstRun, AFreshSavePlaysTheGuidedRunThroughEveryHintAndTheRecordingReplaysIt) {
  // Passing true keeps runGame from storing Tutorial as 0 beforehand, so the program meets a save
  // without that key and starts guided.
  SaveDir dir(true);
  const std::string script = dir.file("guided.input");
  // The bot closes each hint with a fresh press, as a player would.
  const auto played = runGame(dir, 3000, {}, {"--autoplay", "--record", script}, "guided");
  ASSERT_EQ(played.exitCode, 0) << played.out;
  const auto& tut = played.report["game"]["tutorial"];
  EXPECT_EQ(tut["hintsShown"], 4) << tut.dump();
  EXPECT_EQ(tut["mode"], false) << "the last hint closed ends the tutorial";
  EXPECT_EQ(tut["timeScale"], 1.0) << "nothing left frozen";
  EXPECT_EQ(played.report["store"]["Tutorial"], 0);
  EXPECT_TRUE(played.report["game"]["pickTargets"].contains(kPause)) << "the pause button comes when it ends";
  EXPECT_GE(played.report["game"]["score"].get<int>(), 8) << "the last hint waits for eight stars";

  std::ifstream in(script);
  const std::string recorded((std::istreambuf_iterator<char>(in)), {});
  // The replay needs its own untouched save: the first run has left Tutorial at 0 in the other
  // folder, and a start from there would not be guided.
  SaveDir again(true);
  // No --autoplay here, so the recorded pointer input alone has to carry the run through the
  // hints, over the same 3000 frames.
  const auto replayed = runGame(again, 3000, recorded, {}, "replayed");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
  EXPECT_EQ(played.report["game"], replayed.report["game"]);
}

// Starts from a save that has had its guided run, taps the title's tutorial button at frame 40 and
// looks at the game 80 frames later, when the scene has started again.
TEST(GuidedFirstRun, TheTutorialButtonArmsItAgain) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  ASSERT_FALSE(title.report["game"]["tutorial"]["mode"].get<bool>()) << "a save that had it plays normally";
  const auto& picks = title.report["game"]["pickTargets"];
  ASSERT_TRUE(picks.contains("TutorialButton"));
  const float x = picks["TutorialButton"][0].get<float>(), y = picks["TutorialButton"][1].get<float>();
  const auto run = runGame(dir, 120, e2e::pointerScript({{40, 41, x, y}}), {}, "armed");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.report["game"]["tutorial"]["mode"], true) << "the game scene started again, guided";
  // The stored flag and the running mode differ on purpose: the flag is already 0 while the mode
  // is still true, so the stored value alone does not tell whether a guided run is under way.
  EXPECT_EQ(run.report["store"]["Tutorial"], 0) << "cleared as the guided run starts";
  EXPECT_EQ(run.report["store"]["WarpStageId"], 1);
  EXPECT_EQ(run.report["store"]["IsMapNormalMode"], 1);
  EXPECT_FALSE(run.report["game"]["pickTargets"].contains("Option_Button")) << "the menu buttons wait";
}

}  // namespace
