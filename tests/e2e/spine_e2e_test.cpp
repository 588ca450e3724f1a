// The program as a player and a maintainer meet it: start-up order, the first touch, the save reset, the flags,
// and replays that come out the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "e2e_util.h"
#include "engine/render/image.h"

namespace {

using e2e::Press;
using e2e::runGame;
using e2e::SaveDir;

constexpr float kCentreX = 270, kCentreY = 480;

const char* const kTouchEvents[] = {"ScreenTouchStart", "ScreenTouching", "ScreenTouchEnd", "ScreenTouchRelease"};

bool isTouchEvent(const std::string& ev) {
  for (const char* t : kTouchEvents)
    if (ev == t) return true;
  return false;
}

TEST(GameStartUp, SendsInitStartAndControlInTheirFrames) {
  SaveDir dir;
  const auto run = runGame(dir, 60);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.firstFrame("GameInit"), 2);
  EXPECT_EQ(run.firstFrame("GameStart"), 3);
  EXPECT_EQ(run.firstFrame("PlayerControlStart"), 4);
  EXPECT_EQ(run.count("GameInit"), 1);
  const auto& game = run.report["game"];
  EXPECT_EQ(game["StartPlayGameStatus"], "Wait");
  EXPECT_EQ(game["AllNotControl"], false) << "the start-up guard is over after 0.3 s";
  EXPECT_EQ(game["events"]["GameStart"], 1);
  EXPECT_EQ(run.report["frames"], 60);
}

// The first picture, the boot scene's, already shows the title's sky: row by row it has the sky picture's colours
// (the game scene's first background), not black.
TEST(GameStartUp, TheFirstPictureShowsTheTitlesSky) {
  SaveDir dir;
  const std::string png = dir.file("boot.png");
  const auto run = runGame(dir, 2, {}, {"--screenshot", "1:" + png});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  eng::RgbaImage boot, sky;
  ASSERT_TRUE(eng::RgbaImage::loadPng(png, boot));
  ASSERT_TRUE(eng::RgbaImage::loadPng(std::string(RS_E2E_RESOURCES) + "/bg/sky_01.png", sky));
  ASSERT_EQ(boot.width(), sky.width());
  ASSERT_EQ(boot.height(), sky.height());
  auto rowMean = [](const eng::RgbaImage& img, int y, int channel) {
    long sum = 0;
    for (int x = 0; x < img.width(); ++x) {
      const eng::Rgba8 p = img.at(x, y);
      sum += channel == 0 ? p.r : channel == 1 ? p.g : p.b;
    }
    return int(sum / img.width());
  };
  for (int y = 0; y < sky.height(); y += 48)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(rowMean(boot, y, c), rowMean(sky, y, c), 8) << "row " << y << " channel " << c;
}

TEST(GameStartUp, FirstPressAfterTheGuardStartsTheRunWithOneTouchEventPerFrame) {
  SaveDir dir;
  // The press at frame 8 falls inside the 0.3 s guard after GameStart and must be ignored.
  const auto run = runGame(dir, 90, e2e::pointerScript({{8, 10, kCentreX, kCentreY}, {40, 50, kCentreX, kCentreY}}));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Input frames count from the program's start, trace frames from the game scene's first frame.
  const long long offset = run.report["frames"].get<long long>() - run.report["game"]["sceneFrame"].get<long long>();
  const long long start = 40 - offset, last = 90 - offset;
  EXPECT_EQ(run.firstFrame("ScreenTouchStart"), start);
  EXPECT_EQ(run.report["store"]["ContinueStep"], 4);
  EXPECT_NE(run.report["game"]["StartPlayGameStatus"], "Wait");

  std::map<long long, int> touchesPerFrame;
  for (const auto& t : run.trace)
    if (isTouchEvent(t["event"])) ++touchesPerFrame[t["frame"].get<long long>()];
  for (long long f = start; f <= last; ++f) EXPECT_EQ(touchesPerFrame[f], 1) << "frame " << f;
  EXPECT_EQ(touchesPerFrame.begin()->first, start) << "no touch event before the run starts";
}

TEST(GameStartUp, PressOnSaveResetButtonClearsTheStore) {
  SaveDir dir;
  const auto first = runGame(dir, 60, e2e::pointerScript({{30, 34, kCentreX, kCentreY}}), {}, "first");
  ASSERT_EQ(first.report["store"]["ContinueStep"], 4) << first.out;

  const auto probe = runGame(dir, 30, {}, {}, "probe");
  ASSERT_TRUE(probe.report["game"]["pickTargets"].contains("SaveResetButton")) << probe.out;
  const auto at = probe.report["game"]["pickTargets"]["SaveResetButton"];
  const float x = at[0], y = at[1];

  const auto reset = runGame(dir, 60, e2e::pointerScript({{30, 34, x, y}}), {}, "reset");
  ASSERT_EQ(reset.exitCode, 0) << reset.out;
  EXPECT_FALSE(reset.report["store"].contains("ContinueStep")) << reset.report["store"].dump();
  EXPECT_EQ(reset.firstFrame("ScreenTouchStart"), -1) << "a menu press is not a play touch";
}

// A reset is the whole save: what the title was showing from the old one (coins, the best score) goes too, so
// nothing of it is booked back later.
TEST(GameStartUp, AfterASaveResetTheGameShowsTheEmptySave) {
  SaveDir dir;
  {
    auto store = eng::SqliteStore::open(dir.file("save.db"));
    store->setString("Coin", "300");
    store->setString("HighScore", "500");
  }
  const auto probe = runGame(dir, 30, {}, {}, "probe");
  ASSERT_EQ(probe.report["game"]["coins"], 300) << probe.out;
  const auto at = probe.report["game"]["pickTargets"]["SaveResetButton"];
  const auto reset = runGame(dir, 120, e2e::pointerScript({{30, 34, at[0].get<float>(), at[1].get<float>()}}), {},
                             "reset");
  ASSERT_EQ(reset.exitCode, 0) << reset.out;
  EXPECT_EQ(reset.report["game"]["coins"], 0);
  EXPECT_FALSE(reset.report["store"].contains("Coin")) << reset.report["store"].dump();
  EXPECT_EQ(reset.report["game"]["tutorial"]["mode"], true) << "an empty save has had no guided run";
}

// Without any display the window run says so in one line (and names the headless flags), exit code 1.
TEST(Program, WithoutADisplayAWindowRunIsOneLine) {
  SaveDir dir;
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR " +
                          e2e::quote(RS_GAME_EXE) + " --frames 5 --save-dir " + e2e::quote(dir.path().string()) +
                          " 2>" + e2e::quote(dir.file("err"));
  const int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1);
  std::ifstream err(dir.file("err"));
  const std::string all((std::istreambuf_iterator<char>(err)), {});
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1) << all;
  EXPECT_NE(all.find("no display found"), std::string::npos) << all;
  EXPECT_NE(all.find("--headless"), std::string::npos) << all;
}

TEST(Program, SameSeedAndInputGiveTheSameRun) {
  const std::string script = e2e::pointerScript(
      {{30, 60, kCentreX, kCentreY}, {90, 140, 150, 300}, {170, 200, 400, 250}});
  SaveDir a, b;
  const auto one = runGame(a, 240, script, {"--seed", "7"});
  const auto two = runGame(b, 240, script, {"--seed", "7"});
  ASSERT_EQ(one.exitCode, 0);
  EXPECT_EQ(one.out, two.out);
  EXPECT_EQ(one.traceText, two.traceText);
  EXPECT_EQ(one.report["seed"], 7);
}

TEST(Program, BadFlagsAreOneLineAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
  };
  // An output file in a folder that does not exist is found before the run, not after it.
  const std::string missing = "/nonexistent-rs-folder/";
  const Case cases[] = {{{"--frames", "abc"}},
                        {{"--bogus"}},
                        {{"--screenshot", "nocolon"}},
                        {{"--seed"}},
                        {{"--record", missing + "run.replay"}},
                        {{"--screenshot", "5:" + missing + "shot.png"}}};
  for (const auto& c : cases) {
    SaveDir dir;
    const auto run = runGame(dir, 10, {}, c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0];
    std::ifstream err(dir.file("run.err"));
    std::string all((std::istreambuf_iterator<char>(err)), {});
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1) << all;
  }
}

}  // namespace
