// The title's menus as a player meets them: every title button opens its panel over the title (the title's
// buttons go), the panel's back button brings the title back, and none of it starts a run.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"

namespace {

using e2e::Press;
using e2e::runGame;
using e2e::SaveDir;

struct Target {
  float x = -1, y = -1;
  bool found = false;
};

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

TEST(TitleMenus, EachButtonOpensItsPanelAndItsBackButtonReturnsToTheTitle) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  ASSERT_EQ(title.exitCode, 0) << title.out;
  const struct {
    const char* button;
    const char* back;
  } rows[] = {
      {"Lifeup_Button", "LifeUpBackButton"}, {"Map_Button", "Start_Button"},
      {"Total_Button", "TotalClearBackButton"}, {"Hints_Button", "Hints_Close_Button"},
      {"Option_Button", "Close_Button"},
  };
  for (const auto& r : rows) {
    const Target b = target(title.report, r.button);
    ASSERT_TRUE(b.found) << r.button;
    const std::string open = e2e::pointerScript({{kOpenAt, kOpenAt + 1, b.x, b.y}});
    const auto opened = runGame(dir, kBackAt - 5, open, {}, std::string(r.button) + "_open");
    ASSERT_EQ(opened.exitCode, 0) << opened.out;
    const Target back = target(opened.report, r.back);
    ASSERT_TRUE(back.found) << r.button << " opens a panel with " << r.back;
    EXPECT_FALSE(target(opened.report, r.button).found) << r.button << ": the title has gone";
    EXPECT_EQ(opened.report["game"]["StartPlayGameStatus"], "Menu") << r.button;

    const std::string both = e2e::pointerScript({{kOpenAt, kOpenAt + 1, b.x, b.y}, {kBackAt, kBackAt + 1, back.x, back.y}});
    const auto closed = runGame(dir, kBackAt + 60, both, {}, std::string(r.button) + "_close");
    ASSERT_EQ(closed.exitCode, 0) << closed.out;
    EXPECT_FALSE(target(closed.report, r.back).found) << r.button << ": the panel has gone";
    EXPECT_TRUE(target(closed.report, r.button).found) << r.button << ": the title is back";
    EXPECT_EQ(closed.report["game"]["StartPlayGameStatus"], "Wait") << r.button;
    EXPECT_EQ(closed.count("ScreenTouchStart"), 0) << r.button << ": menu taps never start a run";
  }
}

TEST(TitleMenus, ATouchOnTheTitleAfterAPanelClosedStartsTheRunAndTheTitleLeaves) {
  SaveDir dir;
  const auto title = runGame(dir, 30, {}, {}, "title");
  const Target b = target(title.report, "Option_Button");
  const auto opened = runGame(dir, kBackAt - 5, e2e::pointerScript({{kOpenAt, kOpenAt + 1, b.x, b.y}}), {}, "o");
  const Target back = target(opened.report, "Close_Button");
  ASSERT_TRUE(back.found);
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

}  // namespace
