// Rewarded videos: initialising the service once, waiting for a ready video, passing the outcome on, and the
// result screen's coin reward with its two-digit plate.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/services/rewarded_video.h"
#include "game/life/ads.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Outcome = eng::RewardedVideo::Outcome;

// Build copies debug and ios into the component, so a derived fixture must set them before it
// calls Videos::SetUp; set later, they would change nothing in Ads.
class Videos : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    eng::GameObject* o = en.createObject("Ads");
    ads = o->addComponent<Ads>();
    ads->mDbgFlg = debug;
    ads->mIsIOsDevice = ios;
    ads->mIOsDeviceId = "ios-id";
    ads->mAndroidDevice = "android-id";
    plate = en.createObject("RewardPlate");
    effect = en.createObject("CoinEffect");
    ads->mRewardObject = plate;
    ads->mConinEffect = effect;
    // Index 0 is the units digit and index 1 the tens, as the reward test reads them through
    // digit().
    for (int i = 0; i < 2; ++i)
      ads->mCoinRenderList[size_t(i)] = en.createObject("Digit", plate)->addComponent<eng::SpriteRenderer>();
    for (int d = 0; d < 10; ++d) ads->mCoinSpriteList[size_t(d)] = "d" + std::to_string(d);
  }
  void SetUp() override {
    // Registered ahead of the base SetUp, so that the service is in place before the component
    // first asks for it.
    e.setService<eng::RewardedVideo>(&video);
    FieldScene::SetUp();
  }
  // The outcomes reported to the callback of one play.
  Ads::Callback recorder() {
    return [this](Outcome o) { outcomes.push_back(o); };
  }
  std::string digit(int i) const { return ads->mCoinRenderList[size_t(i)]->sprite; }

  bool debug = false;
  bool ios = true;
  eng::ScriptedRewardedVideo video{e};
  Ads* ads = nullptr;
  eng::GameObject* plate = nullptr;
  eng::GameObject* effect = nullptr;
  std::vector<Outcome> outcomes;
};

class DebugVideos : public Videos {
 protected:
  void SetUp() override {
    debug = true;
    Videos::SetUp();
  }
};

TEST_F(DebugVideos, EveryVideoCountsAsWatchedAtOnceAndTheServiceIsNeverTouched) {
  frames(3);
  EXPECT_TRUE(ads->IsInitialized());
  EXPECT_EQ(video.initialiseCalls(), 0);
  // Both are switched on first, so that finding them off afterwards is the work of Play.
  plate->setActive(true);
  effect->setActive(true);
  ads->Play(recorder());
  EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Finished}) << "reported inside Play";
  EXPECT_FALSE(ads->IsDrawPlate()) << "a play hides the plate";
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_TRUE(video.shownPlacements().empty());
}

class AndroidVideos : public Videos {
 protected:
  void SetUp() override {
    ios = false;
    Videos::SetUp();
  }
};

TEST_F(Videos, TheServiceIsInitialisedOnceAtTheFirstTickWithTheGameIdOfTheDevice) {
  EXPECT_TRUE(ads->IsInitialized());
  frames(3);
  // A repeated Init must not reach the service again: the call count stays at 1.
  ads->Init();
  EXPECT_TRUE(ads->IsAdsInitialize());
  EXPECT_EQ(video.initialiseCalls(), 1);
  EXPECT_EQ(video.gameId(), "ios-id");
}

TEST_F(AndroidVideos, AnAndroidDeviceUsesItsOwnGameId) {
  EXPECT_EQ(video.initialiseCalls(), 1);
  EXPECT_EQ(video.gameId(), "android-id");
}

TEST_F(Videos, APlayWaitsForAReadyVideoThenReportsTheServicesOutcome) {
  frames(1);
  // Two refusals and then a yes. The first question falls inside Play, the others after waits of
  // 30 frames each, so the third comes near frame 60: 20 frames are too few, and 90 leave room for
  // the outcome. mCheckCount ends at 2 because it counts the refusals, not the yes.
  video.queueReadiness({false, false, true});
  video.queueOutcome(Outcome::Skipped, 2);
  ads->Play(recorder());
  EXPECT_EQ(ads->mCheckCount, 1) << "the first question is asked at once";
  frames(20);
  EXPECT_TRUE(video.shownPlacements().empty()) << "waiting half a second between questions";
  frames(70);  // the third question finds one
  ASSERT_EQ(video.shownPlacements(), std::vector<std::string>{"rewardedVideo"});
  EXPECT_EQ(ads->mCheckCount, 2);
  EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Skipped}) << "the service's outcome, passed on";
}

TEST_F(Videos, NoVideoWithinSixtyWaitsOfHalfASecondIsReportedAsFailedOnce) {
  frames(1);
  video.setReady(false);
  // The service's counter is not reset by a play, so only the difference belongs to this one.
  const int before = video.readyChecks();
  ads->Play(recorder());
  // Half a second is 30 frames, so 60 waits take 1800; this stops at 1790. One question at the
  // start and one after each wait make the 61 checks below.
  frames(60 * 30 - 10);
  EXPECT_TRUE(outcomes.empty()) << "still asking just before 30 s";
  frames(100);
  EXPECT_EQ(outcomes, std::vector<Outcome>{Outcome::Failed});
  EXPECT_EQ(video.readyChecks() - before, 61);
  EXPECT_TRUE(video.shownPlacements().empty());
  frames(120);
  EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(Videos, ASecondPlayTakesOverTheCallback) {
  frames(1);
  std::optional<Outcome> first;
  video.setDefaultOutcome(Outcome::Finished, 5);
  ads->Play([&](Outcome o) { first = o; });
  ads->Play(recorder());
  frames(10);
  EXPECT_FALSE(first.has_value());
  EXPECT_FALSE(outcomes.empty());
  // How often an outcome is reported is left open here; what matters is that the first callback
  // stays silent.
  for (Outcome o : outcomes) EXPECT_EQ(o, Outcome::Finished);
}

TEST_F(Videos, TheRewardPaysCoinsUpToTheLimitShowsTheAmountAndResetsTheVisitBits) {
  struct Case {
    int give, had, max;
    const char *tens, *units;
    int coins;
  };
  // 150 on top of 100 is paid in full, but the tens digit stops at 9, so the plate reads 90. With
  // 990 in hand and a limit of 999, a reward of 20 adds only 9, yet the plate still reads 20: it
  // shows the amount given, not the amount added. 7 gets a leading zero.
  for (const Case& c : {Case{20, 0, 999, "d2", "d0", 20}, Case{150, 100, 999, "d9", "d0", 250},
                        Case{20, 990, 999, "d2", "d0", 999}, Case{7, 3, 999, "d0", "d7", 10}}) {
    SCOPED_TRACE(c.give);
    gs->_AdsGiveCoin = c.give;
    gs->_MaxCoin = c.max;
    coins->Set(c.had, c.max);
    // Both bits are set, so the 0 expected below shows that each of them was cleared.
    save->ResultVisitState(Ads::AdsViewStateResult | Ads::AdsViewStateTitle);
    plate->setActive(false);
    ads->Reward();
    EXPECT_EQ(coins->Count, c.coins);
    EXPECT_EQ(save->Coin(), c.coins);
    EXPECT_EQ(digit(1), c.tens);
    EXPECT_EQ(digit(0), c.units);
    EXPECT_EQ(save->ResultVisitState(), 0);
    EXPECT_TRUE(ads->IsDrawPlate());
    EXPECT_TRUE(effect->activeSelf());
  }
  EXPECT_EQ(sound->count(SoundManager::SE::REWARD), 4);
  EXPECT_FALSE(save->IsAdsViewDateOver(Ads::RewardType::RESULT)) << "both view dates are now";
  EXPECT_FALSE(save->IsAdsViewDateOver(Ads::RewardType::LIFE_UP));
  ads->EffectClear();
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_TRUE(ads->IsDrawPlate()) << "the plate stays until the screen closes it";
}

}  // namespace
}  // namespace game::test
