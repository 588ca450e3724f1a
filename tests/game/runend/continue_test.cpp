// The continue offer: the coin price by stage, which buttons are usable, what a coin or video continue gives,
// the continue limit, and the tips task that opens and closes the offer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/picking.h"
#include "engine/services/rewarded_video.h"
#include "game/life/ads.h"
#include "game/runend/continue_controller.h"
#include "game/runend/tips_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Outcome = eng::RewardedVideo::Outcome;

// Builds the tips panel and its continue menu by hand and plays the player's part. Some tests call
// Init() on an active menu and look at the buttons alone; others call open(), which starts the
// task that shows the panel, waits for an answer and closes it. Clicks go in through ClickUpdate()
// with the clicked object and end up as one of two flags, IsContinue() or GoNext(), which the task
// watches.
class Offer : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    ads = en.createObject("Ads")->addComponent<Ads>();
    // Debug mode counts as a ready video, so it has to be off for the readiness checks to mean
    // anything.
    ads->mDbgFlg = false;
    eng::GameObject* sys = en.createObject("Tips");
    tips = sys->addComponent<TipsController>();
    panel = en.createObject("TipsPanel");
    tips->mTipsPanel = panel;
    for (int i = 0; i < tipCount; ++i) tips->TipsObject.emplace_back(en.createObject("Tip", panel));
    menu = en.createObject("ContinueMenu", panel);
    cc = menu->addComponent<ContinueController>();
    tips->mContinueController = cc;
    auto* ab = menu->addComponent<ContinueAdsButton>();
    adOn = en.createObject("Ads_Button_on", menu);
    ab->mOnButton = adOn;
    ab->mOffButton = en.createObject("Ads_Button_off", menu);
    auto* cb = menu->addComponent<ContinueCoinButton>();
    // The three prices share one object name for each state, so the tests tell the buttons apart
    // by field and not by name.
    for (auto* f : {&cb->m20On, &cb->m30On, &cb->m50On}) *f = en.createObject("Coin_Button_on", menu);
    for (auto* f : {&cb->m20Off, &cb->m30Off, &cb->m50Off}) *f = en.createObject("Coin_Button_off", menu);
    next = en.createObject("Next_button", menu);
    cc->m_AdButton = ab;
    cc->m_CoinBuntton = cb;
    cc->m_GoButton = next;
    cc->m_AdsSE = SoundManager::SE::ADS;
    cc->m_CoinSE = SoundManager::SE::BUY;
    cc->m_CoinSeDelay = 0.5f;
    // Everything starts hidden, so whatever a test finds active was opened by the code under test.
    for (auto& t : tips->TipsObject) t->setActive(false);
    menu->setActive(false);
    panel->setActive(false);
  }
  void SetUp() override {
    // Registered ahead of the base SetUp so that the scripted video is in place before the scene
    // runs.
    e.setService<eng::RewardedVideo>(&video);
    FieldScene::SetUp();
    Life::SetUpLife(0);
    // The offer is made to a run that has just ended, so the life count starts at 0 and any lives
    // found later came from a continue.
    life->Set(0);
    gs->_ContinueNeedCoinList = {20, 30, 50};
    // One continue is allowed and none is used, so the offer is open by default. Tests that need
    // another limit change it themselves.
    gs->_ContinueMaxCount = 1;
    save->ClearStageCount(1);
    save->ContinueCount(0);
  }
  void setCoins(int n) { coins->Set(n, gs->MaxCoin()); }
  // The visible coin button as "<price> on|off", or "" when none.
  std::string coinButton() const {
    auto* cb = cc->m_CoinBuntton.get();
    const std::pair<const eng::Ref<eng::GameObject>*, const char*> all[] = {
        {&cb->m20On, "20 on"},   {&cb->m20Off, "20 off"}, {&cb->m30On, "30 on"},
        {&cb->m30Off, "30 off"}, {&cb->m50On, "50 on"},   {&cb->m50Off, "50 off"}};
    std::string shown;
    // Labels are joined with a plus sign, so two buttons visible at once give a text that matches
    // no expected value.
    for (auto [o, label] : all)
      if ((*o)->activeSelf()) shown += shown.empty() ? label : std::string("+") + label;
    return shown;
  }
  // Runs the offer as the game flow does; returns false when it was skipped.
  bool open() {
    // This clears the flags of the previous offer. Without it an old answer could still stand when
    // the new offer starts.
    tips->BoostDispTips();
    if (!tips->CanContinue()) return false;
    task = tips->startTask(tips->startDispTips());
    return true;
  }
  eng::GameObject* shownTip() const {
    for (auto& t : tips->TipsObject)
      if (t->activeSelf()) return t.get();
    return nullptr;
  }

  // Build reads this, so a derived fixture has to change it before calling Offer::SetUp().
  int tipCount = 3;
  eng::ScriptedRewardedVideo video{e};
  Ads* ads = nullptr;
  TipsController* tips = nullptr;
  ContinueController* cc = nullptr;
  eng::GameObject *panel = nullptr, *menu = nullptr, *adOn = nullptr, *next = nullptr;
  eng::TaskHandle task;
};

// The stage picks the price from the list, and stages past its end use the last one, so stage 7
// costs 50. Having exactly the price is enough: 20 coins turn the button on and 19 don't. A price
// of 40 has no button of its own, so none is shown.
TEST_F(Offer, ThePriceGrowsWithTheStageAndTheCoinButtonShowsWhetherItIsAffordable) {
  struct Case {
    std::vector<int> list;
    int stage, coins;
    const char* shown;
  };
  for (const Case& c :
       {Case{{20, 30, 50}, 1, 20, "20 on"}, Case{{20, 30, 50}, 1, 19, "20 off"}, Case{{20, 30, 50}, 2, 30, "30 on"},
        Case{{20, 30, 50}, 7, 100, "50 on"}, Case{{20, 30, 50}, 3, 49, "50 off"}, Case{{40}, 1, 100, ""}}) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " coins " << c.coins);
    gs->_ContinueNeedCoinList = c.list;
    save->ClearStageCount(c.stage);
    setCoins(c.coins);
    menu->setActive(true);
    cc->Init();
    EXPECT_EQ(coinButton(), c.shown);
    EXPECT_FALSE(cc->IsContinue());
    EXPECT_FALSE(cc->GoNext());
  }
}

TEST_F(Offer, ACoinContinuePaysThePriceAndAddsLivesUpToTheLimitOnce) {
  gs->_CoinContinueLifeNum = 8;  // more than MaxLife() 5
  // With a limit of 2 a second continue would still be allowed, so the ignored clicks below are
  // due to the answer already given and not to the limit.
  gs->_ContinueMaxCount = 2;
  setCoins(45);
  menu->setActive(true);
  cc->Init();
  ASSERT_EQ(cc->m_NeedCointNum, 20);
  // Pays 20 of the 45 coins and leaves 25. The 8 lives are cut to the maximum of 5.
  cc->ClickUpdate(menu->getComponent<ContinueCoinButton>()->m20On.get());
  EXPECT_EQ(Life::Count(), 5);
  EXPECT_EQ(coins->Count, 25);
  EXPECT_EQ(save->Coin(), 25) << "the price is booked at once";
  EXPECT_EQ(save->ContinueCount(), 1);
  EXPECT_TRUE(cc->IsContinue());
  cc->ClickUpdate(menu->getComponent<ContinueCoinButton>()->m20On.get());
  cc->ClickUpdate(next);
  EXPECT_EQ(coins->Count, 25) << "clicks after the continue are ignored";
  EXPECT_EQ(save->ContinueCount(), 1);
  EXPECT_FALSE(cc->GoNext());
}

TEST_F(Offer, EveryVideoOutcomeContinuesTheRun) {
  gs->_AdsContinueLifeNum = 2;
  for (Outcome o : {Outcome::Failed, Outcome::Skipped, Outcome::Finished}) {
    SCOPED_TRACE(int(o));
    life->Set(0);
    // The limit is one continue, so the count must go back to 0 or the next outcome would be
    // refused.
    save->ContinueCount(0);
    video.queueOutcome(o, 2);
    menu->setActive(true);
    cc->Init();
    cc->ClickUpdate(adOn);
    // The click only asks for the video. The lives and the flag come when its outcome is reported,
    // some frames later.
    EXPECT_FALSE(cc->IsContinue()) << "waiting for the video";
    frames(4);
    EXPECT_TRUE(cc->IsContinue());
    EXPECT_EQ(Life::Count(), 2);
    EXPECT_EQ(save->ContinueCount(), 1);
  }
}

// A video that only becomes ready after the player chose NO THANKS reports to an offer that is gone: the run has
// ended and is being booked, so its lives must stay at 0 (lives there would save the ended run as interrupted).
TEST_F(Offer, AVideoThatReportsAfterThePlayerWentOnContinuesNothing) {
  for (Outcome o : {Outcome::Finished, Outcome::Skipped}) {
    SCOPED_TRACE(int(o));
    cc->Clear();
    video.queueReadiness({true, false, false, false});  // ready when offered, then not when asked to play
    video.queueOutcome(o, 2);
    ASSERT_TRUE(open());
    // Videos from the round before are still in this list, so the checks compare against its size
    // now and not against 0.
    const size_t shown = video.shownPlacements().size();
    cc->ClickUpdate(adOn);
    // The second click answers the offer while the first is still waiting for a video, which is
    // the overlap under test.
    cc->ClickUpdate(next);
    // Long enough for the task to close the offer, but too short for the waiting video to start.
    frames(20);
    ASSERT_FALSE(menu->activeSelf()) << "the offer closed without a continue";
    ASSERT_EQ(video.shownPlacements().size(), shown) << "no video yet";
    frames(120);  // the video turns up and reports
    ASSERT_EQ(video.shownPlacements().size(), shown + 1);
    EXPECT_EQ(Life::Count(), 0);
    EXPECT_EQ(save->ContinueCount(), 0);
    EXPECT_FALSE(cc->IsContinue());
  }
}

TEST_F(Offer, TheGreyedOutButtonsDoNothingAndNextGoesOn) {
  // Enough coins for the price, so the refusal below comes from clicking the grey button and not
  // from a lack of money.
  setCoins(100);
  menu->setActive(true);
  cc->Init();
  cc->ClickUpdate(menu->getComponent<ContinueCoinButton>()->m20Off.get());
  cc->ClickUpdate(menu->getComponent<ContinueAdsButton>()->mOffButton.get());
  EXPECT_FALSE(cc->IsContinue());
  EXPECT_EQ(coins->Count, 100);
  cc->ClickUpdate(next);
  EXPECT_TRUE(cc->GoNext());
  EXPECT_EQ(save->ContinueCount(), 0);
}

TEST_F(Offer, ItsButtonsIgnorePressesForThreeTenthsOfASecondAfterEachOpening) {
  auto* go = next->addComponent<ContinueMenuButton>();
  // Presses go through the button component here, because the delay is kept there. Calling
  // ClickUpdate() directly, as other tests do, passes it by.
  go->mListener = cc;
  // The second round shows that the delay starts afresh with each opening and isn't used up by the
  // first.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    cc->Clear();
    ASSERT_TRUE(open());
    frames(1);  // a finger still down from the swing lands 17 ms after the offer appears
    go->onPointerDown(eng::PointerEvent{});
    EXPECT_FALSE(cc->GoNext());
    frames(15);  // 0.27 s
    go->onPointerDown(eng::PointerEvent{});
    EXPECT_FALSE(cc->GoNext());
    // That makes 19 frames since the opening, about 0.32 s.
    frames(3);  // past 0.3 s
    go->onPointerDown(eng::PointerEvent{});
    EXPECT_TRUE(cc->GoNext());
    frames(2);  // the tips task closes the offer
    ASSERT_FALSE(menu->activeInHierarchy());
  }
}

TEST_F(Offer, TheVideoButtonIsUsableOnlyWithAReadyVideoAndUnderTheLimit) {
  menu->setActive(true);
  video.setReady(false);
  // The button's state is settled in Init(), so each change of readiness or count needs another
  // call before it shows.
  cc->Init();
  EXPECT_FALSE(adOn->activeSelf());
  EXPECT_TRUE(menu->getComponent<ContinueAdsButton>()->mOffButton->activeSelf());
  video.setReady(true);
  cc->Init();
  EXPECT_TRUE(adOn->activeSelf());
  // The video is still ready here, so only the used-up limit of 1 can turn the button off.
  save->ContinueCount(1);
  cc->Init();
  EXPECT_FALSE(adOn->activeSelf());
  ads->mDbgFlg = true;
  save->ContinueCount(0);
  video.setReady(false);
  EXPECT_TRUE(cc->CanAdsContinue()) << "debug mode stands in for a ready video";
}

TEST_F(Offer, OnceTheContinuesOfTheRunAreSpentTheOfferIsSkipped) {
  // More coins than any price, so the only reason left for skipping the offer is the spent limit.
  setCoins(500);
  save->ContinueCount(1);
  EXPECT_FALSE(open());
  EXPECT_EQ(shownTip(), nullptr);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(tips->IsContinue());
  EXPECT_FALSE(tips->GoNext()) << "flags cleared by BoostDispTips";
}

TEST_F(Offer, TheOfferShowsATipPlaysItsSoundsAndClosesOnTheFrameAfterTheAnswer) {
  ASSERT_TRUE(open());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(menu->activeSelf());
  ASSERT_NE(shownTip(), nullptr);
  frames(3);
  EXPECT_EQ(sound->count(SoundManager::SE::ADS), 1);
  EXPECT_EQ(sound->count(SoundManager::SE::BUY), 0) << "waiting for its delay";
  // With the 3 frames before, this is 35 frames or about 0.58 s, just past the coin sound's delay
  // of 0.5 s.
  frames(32);
  EXPECT_EQ(sound->count(SoundManager::SE::BUY), 1);
  EXPECT_TRUE(menu->activeSelf()) << "open until the player answers";
  // A click only sets a flag. The task reads it on its next frame, so the menu is still up right
  // after the click.
  cc->ClickUpdate(next);
  EXPECT_TRUE(menu->activeSelf());
  frames(1);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(shownTip(), nullptr);
  // The answer outlasts the closing, so the game flow can still read it from the tips controller
  // afterwards.
  EXPECT_TRUE(tips->GoNext());
  EXPECT_FALSE(tips->IsContinue());
}

TEST_F(Offer, TheLastTipIsNeverDrawn) {
  std::set<int> seen;
  // The tip is drawn at random, so many openings are needed to see both tips that can come up and
  // to show that index 2 doesn't.
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(open());
    seen.insert(tips->ShownTip());
    cc->ClickUpdate(next);
    // Gives the task time to close this offer before the next one opens.
    frames(25);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

class OneTipOffer : public Offer {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which builds the tips from this number.
    tipCount = 1;
    Offer::SetUp();
  }
};

// Leaving out the last tip would leave nothing to draw from here, so a list of one is the
// exception and shows index 0.
TEST_F(OneTipOffer, ASingleTipIsAlwaysShown) {
  ASSERT_TRUE(open());
  EXPECT_EQ(tips->ShownTip(), 0);
  EXPECT_EQ(shownTip(), tips->TipsObject[0].get());
}

}  // namespace
}  // namespace game::test
