// The life-up shop: what it shows for lives, limit and coins, buying lives with coins once per press, the
// automatic purchase switch, and the video that restores lives one by one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/picking.h"
#include "game/menu/button_controller.h"
#include "game/menu/life_up_buy_button.h"
#include "game/menu/life_up_controller.h"
#include "tests/game/menu/panel_scene.h"

namespace game::test {
namespace {

using Outcome = eng::RewardedVideo::Outcome;

// Opens the life-up panel on a chosen state and presses its buttons through their components, then
// compares lives, coins, save and what is visible. openShop writes the state first and opens the
// panel afterwards, so the panel's first frame already sees it. Time passes only through frames(),
// at 60 to the second, which is how the tests place themselves before, between and after recovery
// steps and star animations.
class Shop : public PanelScene {
 protected:
  // Opens the shop with these lives, life-limit steps and coins.
  LifeUpController* openShop(int lives, int limitSteps, long long coinCount) {
    save->LifeLimit(limitSteps);
    Life::SetUpLife(limitSteps);
    life->Set(lives);
    // The cap lies far above any count used here, so the coins are never clipped.
    coins->Set(coinCount, 9999999999LL);
    save->Coin(coinCount);
    open(content::kLifeUpMenuPath);
    frames(1);
    return panel->getComponent<LifeUpController>();
  }
  // Counts only active children whose name begins with Star_, so other children of LifeStars do
  // not matter.
  int starsShown() const {
    int n = 0;
    for (eng::GameObject* s : find("LifeStars")->children()) n += s->name().rfind("Star_", 0) == 0 && s->activeSelf();
    return n;
  }
  // Joins the names of the visible digits with spaces, in child order. Digits under a hidden entry
  // are skipped even if they are active themselves.
  std::string limitShown() const {
    std::string out;
    for (eng::GameObject* entry : find("LimitNumber")->children())
      if (entry->activeSelf())
        for (eng::GameObject* d : entry->children())
          if (d->activeSelf()) out += (out.empty() ? "" : " ") + d->name();
    return out;
  }
  void press(const char* path) {
    eng::GameObject* b = find(path);
    // onSelect is called directly, without picking, so a hidden button would react as well; this
    // check keeps a test from pressing what a player could not see.
    ASSERT_TRUE(b->activeInHierarchy()) << path;
    b->getComponent<LifeUpBuyButton>()->onSelect();
  }
};

TEST_F(Shop, TheScreenShowsLivesLimitAndWhetherALifeCanBeBought) {
  struct Case {
    int lives, steps;
    long long coins;
    bool canBuy;
    const char* caption;
    const char* limit;
  };
  // The limit is 5 plus the steps, so 6 lives with 2 steps are still below 7. A full count shows
  // MaxText even with coins in hand, as in the third row. The white digits join the red ones
  // exactly in the rows where a life can be bought.
  for (const Case& c : std::vector<Case>{
           {3, 0, 5, true, "BuyText", "5_red 5_white"},
           {3, 0, 0, false, "NotEnoughText", "5_red"},
           {5, 0, 5, false, "MaxText", "5_red"},
           {6, 2, 1, true, "BuyText", "7_red 7_white"},
           {10, 5, 9, false, "MaxText", "1_red 0_red"},
           {9, 5, 3, true, "BuyText", "1_red 1_white 0_red 0_white"},
       }) {
    SCOPED_TRACE(testing::Message() << c.lives << " lives, " << c.steps << " steps, " << c.coins << " coins");
    openShop(c.lives, c.steps, c.coins);
    EXPECT_EQ(shown("BuyButton/Item_Buy_on"), c.canBuy);
    EXPECT_EQ(shown("BuyButton/Item_Buy_off"), !c.canBuy);
    for (const char* cap : {"BuyText", "MaxText", "NotEnoughText"})
      EXPECT_EQ(shown(std::string("BuyButton/") + cap), std::string(cap) == c.caption) << cap;
    EXPECT_EQ(limitShown(), c.limit);
    // The row never lights more than five stars, so 10 lives still show 5.
    EXPECT_EQ(starsShown(), std::min(c.lives, 5));
    const bool full = c.lives >= 5 + c.steps;
    EXPECT_EQ(shown("AdsButton/AdsOn"), !full) << "a video is ready; it is offered below the limit only";
    EXPECT_EQ(shown("AdsButton/AdsOff"), full);
    // The old panel must be gone before the next case opens its own; the extra frame lets the
    // destruction finish.
    e.destroy(panel);
    frames(1);
  }
}

TEST_F(Shop, MoreThanFiveLivesShowTheLastFiveStars) {
  openShop(7, 3, 0);
  std::vector<int> on;
  for (int i = 0; i < 10; ++i) on.push_back(find("LifeStars/Star_" + std::to_string(i))->activeSelf());
  // With 7 lives the lit stars are 2 to 6: the window ends at the newest life, and the two oldest
  // fall out of it.
  EXPECT_EQ(on, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 0, 0, 0}));
}

// A bought life pops its own star in; the stars already lit stand still.
TEST_F(Shop, ABoughtLifePopsInItsStarAlone) {
  // Three steps make the limit 8, so the purchase stays well below it. The fourth life belongs to
  // Star_3, as the stars count from 0.
  openShop(3, 3, 10);
  frames(40);  // the panel and its stars have come in
  auto star = [&](int i) { return find("LifeStars/Star_" + std::to_string(i)); };
  press("BuyButton/Item_Buy_on");
  frames(1);
  ASSERT_TRUE(star(3)->activeSelf());
  EXPECT_LT(star(3)->localScale().x, 0.9f) << "the new star pops in";
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(star(i)->localScale().x, 1.f) << "star " << i << " stands still";
  frames(30);
  EXPECT_FLOAT_EQ(star(3)->localScale().x, 1.f);
}

TEST_F(Shop, EachPressBuysOneLifeAndStoresLivesAndCoinsEvenWhenPressesComeFast) {
  openShop(3, 0, 3);
  press("BuyButton/Item_Buy_on");
  EXPECT_EQ(Life::Count(), 4);
  EXPECT_EQ(coins->Count, 2);
  EXPECT_EQ(save->NowLife(), 4);
  EXPECT_EQ(save->Coin(), 2);
  EXPECT_EQ(save->MaxLife(), 4);
  // No frame has run since the press, so the press itself must refresh the stars.
  EXPECT_EQ(starsShown(), 4);
  // Two presses in one frame, then one more at the limit: the last one buys nothing.
  press("BuyButton/Item_Buy_on");
  EXPECT_EQ(Life::Count(), 5);
  EXPECT_FALSE(shown("BuyButton/Item_Buy_on")) << "greyed out at the limit";
  // The button is hidden now, so press() would refuse it; calling onSelect directly shows that the
  // shop itself turns the purchase down.
  find("BuyButton/Item_Buy_on")->getComponent<LifeUpBuyButton>()->onSelect();
  frames(1);
  EXPECT_EQ(Life::Count(), 5);
  // One coin is left over, so the limit stopped the last press, not a lack of money.
  EXPECT_EQ(save->Coin(), 1);
  EXPECT_EQ(save->NowLife(), 5);
  EXPECT_TRUE(shown("BuyButton/MaxText"));
}

TEST_F(Shop, SwitchingAutoBuyOnBuysUpToTheLimitAtOnceAndIsStored) {
  LifeUpController* shop = openShop(3, 0, 3);
  ButtonSwitcher* sw = find("AutoBuyRow/AutoBuy")->getComponent<ButtonSwitcher>();
  EXPECT_FALSE(sw->IsOnButton()) << "the stored switch is off";
  // 20 frames are about 0.33 s, just past the delay.
  frames(20);  // the switch takes presses 0.3 s after its first frame
  sw->onSelect();
  EXPECT_TRUE(sw->IsOnButton());
  EXPECT_EQ(save->AutoBuy(), 1);
  EXPECT_EQ(Life::Count(), 5);
  // The two lives from 3 to 5 cost 2 of the 3 coins.
  EXPECT_EQ(coins->Count, 1);
  EXPECT_EQ(save->Coin(), 1);
  EXPECT_EQ(save->NowLife(), 5);
  EXPECT_TRUE(shown("BuyButton/MaxText"));
  sw->onSelect();
  EXPECT_EQ(save->AutoBuy(), 0);
  (void)shop;
}

TEST_F(Shop, AFinishedVideoRestoresLivesOneByOneAndASecondReportChangesNothing) {
  // 0.5 s is 30 frames, the unit in which the waits below count recovery steps.
  gs->_RecoveryIntervalTime = 0.5f;
  video.setDefaultOutcome(Outcome::Finished, 3);
  LifeUpController* shop = openShop(2, 2, 0);  // limit 7
  frames(2);
  shop->AdsButtonClick();
  EXPECT_TRUE(shop->mIsAdsViewing);
  EXPECT_TRUE(shown("AdsButton/AdsOff"));
  // With no coins the greyed buy button is the one on show, so the lock is checked on its
  // collider.
  EXPECT_FALSE(find("BuyButton/Item_Buy_off")->getComponent<eng::BoxCollider>()->enabled()) << "locked while it plays";
  frames(6);
  EXPECT_FALSE(shop->mIsAdsViewing);
  EXPECT_EQ(Life::Count(), 3) << "the first life comes with the report";
  frames(30);
  EXPECT_EQ(Life::Count(), 4);
  // Sent between two steps while the first recovery is still running; 30 frames later the count
  // must be 5, not higher.
  shop->HandleShowResult(Outcome::Finished);  // a late second report of the same video
  EXPECT_EQ(Life::Count(), 4) << "a second recovery would restore one at once and two per step";
  frames(30);
  EXPECT_EQ(Life::Count(), 5);
  // 120 frames would be enough for four more steps, but only two lives are missing to 7, so the
  // recovery has to stop by itself.
  frames(120);
  EXPECT_EQ(Life::Count(), 7) << "up to the limit, never past it";
  EXPECT_EQ(save->NowLife(), 7);
  EXPECT_EQ(starsShown(), 5);
  EXPECT_TRUE(find("BuyButton/Item_Buy_off")->getComponent<eng::BoxCollider>()->enabled());
  EXPECT_TRUE(shown("AdsButton/AdsOff")) << "nothing left to restore";
}

TEST_F(Shop, ASkippedVideoRestoresNothingAndUnlocksTheButtons) {
  video.setDefaultOutcome(Outcome::Skipped, 2);
  LifeUpController* shop = openShop(2, 0, 0);
  frames(2);
  shop->AdsButtonClick();
  frames(10);
  EXPECT_EQ(Life::Count(), 2);
  EXPECT_TRUE(find("BuyButton/Item_Buy_off")->getComponent<eng::BoxCollider>()->enabled());
  // 2 lives are still below the limit of 5, so the skipped video leaves the offer open.
  EXPECT_TRUE(shown("AdsButton/AdsOn")) << "offered again";
}

}  // namespace
}  // namespace game::test
