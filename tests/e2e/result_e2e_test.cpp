// The result screen in the running game: a run is started, left alone until the meteors end it, the continue
// offer is declined, and the result screen's buttons are pressed. Days are set with --now, one run per day in
// the same save folder, as a player would come back day after day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "engine/render/image.h"
#include "engine/storage/sqlite_store.h"

namespace {

using e2e::Press;
using e2e::runGame;
using e2e::SaveDir;

const Press kStart{30, 33, 270, 480};
constexpr int kResultShown = 1900;  // the result screen is open and its buttons take presses from here

// Where a button is on the screen that the run reaches at `frames` with `presses`.
nlohmann::json targetsAt(int frames, const std::vector<Press>& presses) {
  SaveDir dir;
  return runGame(dir, frames, e2e::pointerScript(presses), {}, "probe").report["game"]["pickTargets"];
}

const nlohmann::json& offer() {
  static const nlohmann::json t = targetsAt(1850, {kStart});
  return t;
}

Press tap(const nlohmann::json& targets, const char* name, int frame) {
  return {frame, frame + 2, targets[name][0].get<float>(), targets[name][1].get<float>()};
}

// The presses that reach the result screen.
std::vector<Press> toResult() { return {kStart, tap(offer(), "Next_button", 1860)}; }

const nlohmann::json& result() {
  static const nlohmann::json t = targetsAt(kResultShown, toResult());
  return t;
}

std::vector<Press> toResultAnd(std::initializer_list<std::pair<const char*, int>> taps) {
  std::vector<Press> p = toResult();
  for (auto [name, frame] : taps) p.push_back(tap(result(), name, frame));
  return p;
}

std::string day(int d, const char* time = "12:00:00") {
  char buf[32];
  std::snprintf(buf, sizeof buf, "2026-06-%02d %s", d, time);
  return buf;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

long long storeInt(const nlohmann::json& store, const char* key) {
  const auto& v = store[key];
  return v.is_string() ? std::stoll(v.get<std::string>()) : v.get<long long>();
}

TEST(Result, OpensWithEveryButtonAfterADeclinedContinue) {
  ASSERT_TRUE(offer().contains("Next_button")) << offer().dump();
  for (const char* b : {"Gift_Button_on", "Share_Button", "Rank_Button", "Result_Option_Button", "Result_Hints_Button",
                        "Result_Start_Button"})
    EXPECT_TRUE(result().contains(b)) << b << " in " << result().dump();
  EXPECT_TRUE(result().contains("Ads_Button_on")) << "the title was visited and no video watched yet";
}

// The gift of each day of the cycle, taken on seven days in a row, and the eighth day starts the cycle again.
TEST(Result, TheDailyGiftOverSevenDaysPaysTheBonusListsAndKeepsTheStreak) {
  const int coins[] = {10, 10, 20, 20, 30, 30, 50};
  const int stars[] = {1, 1, 1, 2, 2, 2, 3};
  SaveDir dir;
  long long coinSum = 0, starSum = 0;
  nlohmann::json last;
  for (int d = 0; d < 8; ++d) {
    SCOPED_TRACE("day " + std::to_string(d + 1));
    const auto run = runGame(dir, 2000, e2e::pointerScript(toResultAnd({{"Gift_Button_on", kResultShown + 10}})),
                             {"--now", day(d + 1)}, "day" + std::to_string(d));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto& store = run.report["store"];
    EXPECT_EQ(store["LoginCount"], d) << "the streak grows by one a day";
    coinSum += coins[d % 7];
    starSum += stars[d % 7];
    EXPECT_EQ(storeInt(store, "Coin"), coinSum);
    EXPECT_EQ(storeInt(store, "Star"), starSum);
    EXPECT_TRUE(run.report["game"]["pickTargets"].contains("GiftPlate_" + std::to_string(d % 7 + 1)))
        << run.report["game"]["pickTargets"].dump();
    last = store;
  }
  // Twelve star pieces by then: the first release threshold (10) raised the life limit on day 8's result.
  EXPECT_EQ(last["LifeLimit"], 1);

  // Later the same day the gift is taken: the button shows so and a press pays nothing.
  const auto again = runGame(dir, 2000, e2e::pointerScript(toResultAnd({{"Gift_Button_on", kResultShown + 10}})),
                             {"--now", day(8, "20:00:00")}, "again");
  EXPECT_TRUE(again.report["game"]["pickTargets"].contains("Gift_Button_off"));
  EXPECT_FALSE(again.report["game"]["pickTargets"].contains("Gift_Button_on"));
  EXPECT_EQ(storeInt(again.report["store"], "Coin"), coinSum);

  // A day left out ends the streak.
  const auto gap = runGame(dir, 2000, {}, {"--now", day(10)}, "gap");
  EXPECT_EQ(gap.report["store"]["LoginCount"], 7) << "no result screen, no login";
  const auto back = runGame(dir, 2000, e2e::pointerScript(toResult()), {"--now", day(10, "12:30:00")}, "back");
  EXPECT_EQ(back.report["store"]["LoginCount"], 0);
}

// The coin video: once the short interval after the last video has passed and the title was visited since (the
// title start-up marks the visit; the store is marked here too so the test says what it relies on).
TEST(Result, TheCoinVideoPaysAndComesBackAfterItsInterval) {
  auto titleVisited = [](const SaveDir& d) {
    eng::SqliteStore::open(d.file("save.db"))->setInt("ResultVisitState", 2);
  };
  SaveDir probeDir;
  titleVisited(probeDir);
  const auto probe = runGame(probeDir, kResultShown, e2e::pointerScript(toResult()), {"--now", day(1)}, "probe");
  ASSERT_TRUE(probe.report["game"]["pickTargets"].contains("Ads_Button_on")) << probe.report.dump();
  std::vector<Press> watch = toResult();
  watch.push_back(tap(probe.report["game"]["pickTargets"], "Ads_Button_on", kResultShown + 10));

  SaveDir dir;
  titleVisited(dir);
  const auto first = runGame(dir, 2500, e2e::pointerScript(watch), {"--now", day(1)}, "first");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  const auto& store = first.report["store"];
  EXPECT_EQ(storeInt(store, "Coin"), 20) << "the video's coins";
  EXPECT_EQ(store["ResultVisitState"], 0);
  EXPECT_NE(store.value("ShortTimeAdsViewDate", ""), "") << store.dump();
  EXPECT_EQ(store["ShortTimeAdsViewDate"], store["LongTimeAdsViewDate"]);

  struct Case {
    const char* time;
    bool offered;
  };
  // The video ended about 40 s after 12:00; the short interval is 5 minutes.
  for (const Case& c : {Case{"12:03:00", false}, Case{"12:07:00", true}}) {
    SCOPED_TRACE(c.time);
    titleVisited(dir);
    const auto run = runGame(dir, 1950, e2e::pointerScript(toResult()), {"--now", day(1, c.time)}, "later");
    const auto& t = run.report["game"]["pickTargets"];
    EXPECT_EQ(t.contains("Ads_Button_on"), c.offered) << t.dump();
    EXPECT_EQ(t.contains("Ads_Button_off"), !c.offered) << t.dump();
  }
}

// A tap on the video overlay belongs to the video: the continue offer's NO THANKS under it stays untouched and
// the video's continue goes ahead.
TEST(Result, TapsOnAVideoDoNotReachTheButtonsUnderIt) {
  std::vector<Press> presses = {kStart, tap(offer(), "Ads_Button_on", 1860), tap(offer(), "Next_button", 1950)};
  SaveDir dir;
  const auto run = runGame(dir, 2300, e2e::pointerScript(presses), {}, "video");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_FALSE(run.report["game"].contains("resultScore")) << "no result: the run continued";
  EXPECT_EQ(run.report["store"]["ContinueCount"], 1);
  EXPECT_EQ(run.report["game"]["lives"], 1);
}

TEST(Result, OptionsAndHintsOpenTheirPanelAndCloseBackToTheResult) {
  struct Case {
    const char* button;
    const char* close;
    std::vector<const char*> content;  // what the title's copy of the panel holds too
  };
  for (const Case& c : {Case{"Result_Option_Button", "Option_Result_Close_Button", {"BGM_Switch", "SE_Switch"}},
                        Case{"Result_Hints_Button", "Result_Hints_Close_Button", {"HintsStrip", "Right"}}}) {
    const char* button = c.button;
    const char* close = c.close;
    SCOPED_TRACE(button);
    SaveDir dir;
    const auto opened = runGame(dir, 1990, e2e::pointerScript(toResultAnd({{button, kResultShown + 10}})), {}, "open");
    const auto& t = opened.report["game"]["pickTargets"];
    ASSERT_TRUE(t.contains(close)) << t.dump();
    EXPECT_FALSE(t.contains("Result_Start_Button")) << "the panel took the result's place";
    for (const char* part : c.content) EXPECT_TRUE(t.contains(part)) << part << " in " << t.dump();

    std::vector<Press> presses = toResultAnd({{button, kResultShown + 10}});
    presses.push_back(tap(t, close, 2000));
    SaveDir dir2;
    const auto back = runGame(dir2, 2100, e2e::pointerScript(presses), {}, "back");
    EXPECT_EQ(back.report["game"]["scene"], 0);
    EXPECT_TRUE(back.report["game"]["pickTargets"].contains("Result_Start_Button"))
        << back.report["game"]["pickTargets"].dump();
    EXPECT_EQ(back.report["store"]["PlayCount"], 1) << "the run is booked once";
  }
}

// The result's options are the real switches: the music goes off at once and stays off.
TEST(Result, TheResultOptionsSwitchTheMusicOff) {
  SaveDir probeDir;
  const auto opened = runGame(probeDir, 1990,
                              e2e::pointerScript(toResultAnd({{"Result_Option_Button", kResultShown + 10}})), {},
                              "open");
  const auto& t = opened.report["game"]["pickTargets"];
  ASSERT_TRUE(t.contains("BGM_Switch")) << t.dump();
  std::vector<Press> presses = toResultAnd({{"Result_Option_Button", kResultShown + 10}});
  presses.push_back(tap(t, "BGM_Switch", 2000));
  SaveDir dir;
  const auto run = runGame(dir, 2060, e2e::pointerScript(presses), {}, "off");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.report["store"]["BGMOnOff"], 0.0);
  EXPECT_EQ(run.report["game"]["soundVolumes"]["music"], 0.0);
  EXPECT_EQ(run.report["game"]["soundVolumes"]["effects"], 1.0) << "the effects have their own switch";
}

TEST(Result, ShareWritesTheImageAndHandsTheTextLinkAndImageOn) {
  struct Case {
    const char* platform;
    int pressAt;  // before the image exists, the share waits for it
    std::string text;
  };
  const Case cases[] = {
      {"other", kResultShown + 10, "Score:0\nStage:1\n#ぺとらかむい\n#tolvaring"},
      {"android", kResultShown + 10, "Score:0\nStage:1\n#ぺとらかむい\n#tolvaring\n"},
      {"ios", 1885, "Score:0\nStage:1\n#ぺとらかむい\n#tolvaring"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    SaveDir dir;
    const auto run = runGame(dir, 2200, e2e::pointerScript(toResultAnd({{"Share_Button", c.pressAt}})),
                             {"--platform", c.platform}, "share");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string image = readFile(dir.file("SS.png"));
    ASSERT_GT(image.size(), 24u) << "SS.png in the data folder";
    EXPECT_EQ(image.substr(1, 3), "PNG");
    // 9:16 screen: the configured region (the whole width, 0.6 of the height) is 540 x 576 pixels.
    auto be32 = [&](size_t at) {
      return (unsigned(uint8_t(image[at])) << 24) | (unsigned(uint8_t(image[at + 1])) << 16) |
             (unsigned(uint8_t(image[at + 2])) << 8) | unsigned(uint8_t(image[at + 3]));
    };
    EXPECT_EQ(be32(16), 540u);
    EXPECT_EQ(be32(20), 576u);
    EXPECT_EQ(readFile(dir.file("shared/share-1.txt")), c.text) << "the store link is empty in this build";
    EXPECT_EQ(readFile(dir.file("shared/share-1.png")), image);
    EXPECT_FALSE(e2e::fs::exists(dir.file("shared/share-2.txt"))) << "one press, one share";
  }
}

// The share photo is of the result: a daily gift or a video taken before it is due (1.5 s into the screen) puts a
// reward plate over the score, and the photo waits until that plate has gone. Compared with the photo of a result
// left alone, the middle of the record and stage rows, where the plates stand, is the same (the starry sky
// behind the card's edges moves, and the buttons further down may show their new state).
TEST(Result, TheSharePhotoWaitsForARewardPlateToGo) {
  SaveDir plainDir;
  ASSERT_EQ(runGame(plainDir, 2100, e2e::pointerScript(toResult()), {}, "plain").exitCode, 0);
  eng::RgbaImage plain;
  ASSERT_TRUE(eng::RgbaImage::loadPng(plainDir.file("SS.png"), plain));
  for (const char* button : {"Gift_Button_on", "Ads_Button_on"}) {
    SCOPED_TRACE(button);
    SaveDir dir;
    const auto run = runGame(dir, 2800, e2e::pointerScript(toResultAnd({{button, kResultShown + 10}})), {}, "plate");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    eng::RgbaImage shot;
    ASSERT_TRUE(eng::RgbaImage::loadPng(dir.file("SS.png"), shot));
    ASSERT_EQ(shot.width(), plain.width());
    ASSERT_EQ(shot.height(), plain.height());
    int hidden = 0;
    for (int y = 200; y < 280; ++y)
      for (int x = 110; x < 430; ++x) {
        const eng::Rgba8 a = shot.at(x, y), b = plain.at(x, y);
        hidden += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
      }
    EXPECT_EQ(hidden, 0) << "pixels of the record and stage rows covered in the photo";
  }
}

// A share image that cannot be written (here a folder stands where the file goes, as a full disk refuses it) is
// said once, with the reason, and the result plays on.
TEST(Result, AShareImageThatCannotBeWrittenIsOneWarning) {
  SaveDir dir;
  e2e::fs::create_directories(dir.file("SS.png/keep"));  // not empty, so the title start-up cannot remove it
  const auto run = runGame(dir, 2100, e2e::pointerScript(toResult()), {}, "full");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(run.report["game"]["pickTargets"].contains("Result_Start_Button"));
  std::istringstream err(readFile(dir.file("full.err")));
  std::vector<std::string> lines;
  for (std::string l; std::getline(err, l);)
    if (l.find("SS.png") != std::string::npos && l.find("write") != std::string::npos) lines.push_back(l);
  ASSERT_EQ(lines.size(), 1u) << readFile(dir.file("full.err"));
  EXPECT_NE(lines[0].find("SS.png: "), std::string::npos) << "the line gives the reason: " << lines[0];
}

// The desktop's share confirmation shows while the result waits for the next tap: it must leave PLAY AGAIN in
// full view. The same frame with and without a share differs only outside that button.
TEST(Result, TheShareConfirmationLeavesPlayAgainInView) {
  const int shot = 2100;  // the press at 1910 shares about 2 s later; the confirmation shows for 2 s
  auto picture = [&](bool share) {
    SaveDir dir;
    const auto presses = share ? toResultAnd({{"Share_Button", kResultShown + 10}}) : toResult();
    const std::string png = dir.file("shot.png");
    const auto run = runGame(dir, shot + 1, e2e::pointerScript(presses),
                             {"--screenshot", std::to_string(shot) + ":" + png}, "shot");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    eng::RgbaImage img;
    EXPECT_TRUE(eng::RgbaImage::loadPng(png, img));
    return img;
  };
  const eng::RgbaImage shared = picture(true), plain = picture(false);
  ASSERT_FALSE(shared.empty());
  ASSERT_EQ(shared.width(), plain.width());
  ASSERT_EQ(shared.height(), plain.height());
  ASSERT_NE(shared, plain) << "the confirmation is on screen in that frame";

  const int cx = int(result()["Result_Start_Button"][0].get<float>());
  const int cy = int(result()["Result_Start_Button"][1].get<float>());
  int covered = 0;
  for (int y = cy - 34; y <= cy + 34; ++y)  // the button is about 290 x 68 pixels
    for (int x = cx - 145; x <= cx + 145; ++x) covered += !(shared.at(x, y) == plain.at(x, y));
  EXPECT_EQ(covered, 0) << "pixels of PLAY AGAIN hidden by the share confirmation";
}

// Coming back from the options builds the result anew; the share board with the run's photo must be there as
// soon as the rest of the result is, not only after a new capture.
TEST(Result, TheShareBoardIsThereAtOnceAfterTheOptions) {
  // The photo is taken about 1960; the options open after it, and the frame is half a second after the way back,
  // before a capture made on the way back could be taken.
  const int openAt = 1990, backAt = 2080, shot = 2110;
  auto picture = [&](bool viaOptions) {
    SaveDir dir;
    std::vector<Press> presses = toResult();
    if (viaOptions) {
      presses.push_back(tap(result(), "Result_Option_Button", openAt));
      const nlohmann::json panel = targetsAt(backAt - 10, presses);
      EXPECT_TRUE(panel.contains("Option_Result_Close_Button")) << panel.dump();
      if (panel.contains("Option_Result_Close_Button"))
        presses.push_back(tap(panel, "Option_Result_Close_Button", backAt));
    }
    const std::string png = dir.file("shot.png");
    const auto run = runGame(dir, shot + 1, e2e::pointerScript(presses),
                             {"--screenshot", std::to_string(shot) + ":" + png}, "shot");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(run.report["game"]["pickTargets"].contains("Result_Start_Button")) << "back on the result";
    eng::RgbaImage img;
    EXPECT_TRUE(eng::RgbaImage::loadPng(png, img));
    return img;
  };
  const eng::RgbaImage back = picture(true), plain = picture(false);
  ASSERT_FALSE(plain.empty());
  ASSERT_EQ(back.width(), plain.width());
  ASSERT_EQ(back.height(), plain.height());
  int differ = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) differ += !(back.at(x, y) == plain.at(x, y));
  EXPECT_EQ(differ, 0) << "pixels that differ from the result never left";
}

}  // namespace
