// The total-clear screen: the planet level and its growth from the total score, the three number rows, and the
// level change shown once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/sprite_renderer.h"
#include "game/menu/total_clear_controller.h"
#include "tests/game/menu/panel_scene.h"

namespace game::test {
namespace {

// Tests the level arithmetic alone first, then the screen that uses it. The screen tests store a
// total score, stars and a life limit, open the panel template for one frame and read back which
// objects are active, their scale and the digits in each row. Opening the screen also writes to
// the save: a pending level change is consumed, so the order of openings matters.
TEST(TotalClearLevel, OneLevelPerThresholdReachedUpToTheLastPlanet) {
  const std::vector<int> t{10, 20, 30, 40, 50};
  struct Case {
    long long score;
    int level;
    float progress;
  };
  // The level is the number of thresholds reached, and the progress is the share of the way from
  // the last one reached, or from 0, to the next. A score of 25 has reached 10 and 20, so it is
  // level 2, and it lies halfway to 30, so the progress is 0.5. From 50 on there is no further
  // planet, so the level stays 4 and the progress stays 1.
  for (const Case& c : std::vector<Case>{{0, 0, 0.f},
                                         {9, 0, 0.9f},
                                         {10, 1, 0.f},
                                         {11, 1, 0.1f},
                                         {19, 1, 0.9f},
                                         {20, 2, 0.f},
                                         {25, 2, 0.5f},
                                         {29, 2, 0.9f},
                                         {30, 3, 0.f},
                                         {39, 3, 0.9f},
                                         {40, 4, 0.f},
                                         {49, 4, 0.9f},
                                         {50, 4, 1.f},
                                         {60, 4, 1.f},
                                         {9999999999LL, 4, 1.f}}) {
    const int level = TotalClearController::PlanetLevel(c.score, t, 5);
    EXPECT_EQ(level, c.level) << "score " << c.score;
    EXPECT_NEAR(TotalClearController::LevelProgress(c.score, t, level), c.progress, 1e-5f) << "score " << c.score;
  }
  // Fewer planets than thresholds: the level stops at the last planet.
  EXPECT_EQ(TotalClearController::PlanetLevel(35, t, 3), 2);
  // Two equal thresholds make an empty level, complete once reached, never a division by zero.
  EXPECT_EQ(TotalClearController::LevelProgress(20, {10, 20, 20, 40}, 2), 1.f);
  // A score of 20 reaches 10 and both 20s at once, so it goes straight to level 3 and never rests
  // on the empty level 2.
  EXPECT_EQ(TotalClearController::PlanetLevel(20, {10, 20, 20, 40}, 5), 3);
}

class TotalClear : public PanelScene {
 protected:
  // Values the screen should show must be saved before this call, because the panel's first frame
  // runs inside it. The returned pointer is valid only until the panel is destroyed.
  TotalClearController* openScreen() {
    open(content::kTotalClearMenuPath);
    frames(1);
    return panel->getComponent<TotalClearController>();
  }
  // The digits the row shows, most significant first, as text.
  std::string row(const std::string& path) const {
    // Each digit is kept with its x position, so the text follows what is seen on screen and not
    // the order of the children.
    std::vector<std::pair<float, char>> shown;
    for (eng::GameObject* d : find(path)->children()) {
      // Leaves out the places a short number doesn't use, and children that aren't digits, such as
      // the icon and the unit label.
      if (!d->activeSelf() || d->name().rfind("Digit_", 0) != 0) continue;
      const std::string& s = d->getComponent<eng::SpriteRenderer>()->sprite;
      // The last character of the sprite's name is taken as the digit.
      shown.push_back({d->localPosition().x, s.back()});
    }
    std::sort(shown.begin(), shown.end());
    std::string out;
    for (auto& [x, c] : shown) out += c;
    return out;
  }
  float x(const std::string& path) const { return find(path)->localPosition().x; }
};

TEST_F(TotalClear, TheStaticScreenShowsTheLevelsPlanetScaledByItsProgress) {
  save->TotalScore(25);
  save->Star(1234);
  save->LifeLimit(2);
  TotalClearController* tc = openScreen();
  for (int lv = 0; lv < 5; ++lv) EXPECT_EQ(shown("Planet_Lv" + std::to_string(lv)), lv == 2) << lv;
  // A score of 25 is halfway from 20 to 30, so the planet's scale is halfway between its two
  // limits.
  const float half = (tc->mPlanetMinScale + tc->mPlanetMaxScale) / 2;
  EXPECT_NEAR(find("Planet_Lv2")->localScale().x, half, 1e-5f);
  EXPECT_TRUE(shown("TalkChara"));
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(shown("LevelChange_" + std::to_string(k)));
  EXPECT_EQ(row("TotalScore"), "25");
  EXPECT_EQ(row("PlanetDiameter"), "13");  // int(25 x 0.5) + 1
  EXPECT_EQ(row("ItemCount"), "1234");
  for (int l = 0; l <= 5; ++l) EXPECT_EQ(shown("LimitText_" + std::to_string(l)), l == 2);
  EXPECT_TRUE(shown("Item_text"));
  // The icon stands left of the number, the unit label right of it.
  EXPECT_LT(x("TotalScore/PlanetIcon"), x("TotalScore/Digit_1"));
  // Digit_0 is the units place, so higher numbers stand further left.
  EXPECT_LT(x("TotalScore/Digit_1"), x("TotalScore/Digit_0"));
  EXPECT_GT(x("PlanetDiameter/Meter"), x("PlanetDiameter/Digit_0"));
}

TEST_F(TotalClear, RowsAtTheirEdgesZeroAndTheCaps) {
  save->TotalScore(0);
  save->LifeLimit(5);
  openScreen();
  EXPECT_EQ(row("TotalScore"), "0");
  // The diameter never falls to 0, because 1 is added after halving: int(0 x 0.5) + 1.
  EXPECT_EQ(row("PlanetDiameter"), "1");
  EXPECT_EQ(row("ItemCount"), "0");
  EXPECT_NEAR(find("Planet_Lv0")->localScale().x, panel->getComponent<TotalClearController>()->mPlanetMinScale, 1e-6f);
  EXPECT_FALSE(shown("Item_text")) << "nothing more to raise at the top limit";
  EXPECT_TRUE(shown("LimitText_5"));

  // The next opening overwrites the panel pointer, so the old panel has to be destroyed first or
  // it would stay under the menu root.
  e.destroy(panel);
  // All three rows are past their width here: the score stops at ten nines, and the diameter and
  // the item count at five.
  save->TotalScore(123456789012LL);
  save->Star(7654321);
  openScreen();
  EXPECT_EQ(row("TotalScore"), "9999999999");
  EXPECT_EQ(row("PlanetDiameter"), "99999");
  EXPECT_EQ(row("ItemCount"), "99999");
  EXPECT_TRUE(shown("Planet_Lv4"));
  EXPECT_NEAR(find("Planet_Lv4")->localScale().x, panel->getComponent<TotalClearController>()->mPlanetMaxScale, 1e-6f);
}

TEST_F(TotalClear, ALevelChangeIsShownOnceWithItsTalkAndSoundThenThePlanetStandsStill) {
  save->TotalScore(35);
  save->IsChangePlanet(1);
  TotalClearController* tc = openScreen();
  EXPECT_TRUE(shown("LevelChange_3")) << "the change from level 2 to level 3 is animation index 2";
  // The talk's name counts levels from one, so going from level 2 to level 3 is "3to4".
  EXPECT_TRUE(find("LevelChange_3")->findDeep("Switch_talk_3to4")->activeInHierarchy());
  for (int k : {1, 2, 4}) EXPECT_FALSE(shown("LevelChange_" + std::to_string(k)));
  for (int lv = 0; lv < 5; ++lv) EXPECT_FALSE(shown("Planet_Lv" + std::to_string(lv)));
  EXPECT_FALSE(shown("TalkChara"));
  // Opening the screen records the level as viewed and clears the flag at once, without waiting
  // for the animation to end. The second opening below relies on this.
  EXPECT_EQ(save->PlanetViewLevel(), 3);
  EXPECT_EQ(save->IsChangePlanet(), 0);
  EXPECT_EQ(sound->count(tc->mPlanetChangeSE), 0) << "the sound follows after its delay";
  // The delay is in seconds and becomes frames at 60 a second, with two more as a margin.
  frames(int(tc->mSeDelayTime * 60) + 2);
  EXPECT_EQ(sound->count(tc->mPlanetChangeSE), 1);

  e.destroy(panel);
  openScreen();
  EXPECT_FALSE(shown("LevelChange_3"));
  EXPECT_TRUE(shown("Planet_Lv3"));
}

}  // namespace
}  // namespace game::test
