// The result screen's rules on the game's own result template: the stage record, the coin video's intervals and
// visit bits, the daily gift by login day, the record badge, the life-limit notice, the button lock while a plate
// shows; and the share region, the share text and the leaderboard client that never signs in.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/build_helpers.h"
#include "content/scenes/panel_leave.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/leaderboard.h"
#include "engine/services/platform.h"
#include "engine/services/rewarded_video.h"
#include "game/life/ads.h"
#include "game/menu/menu_controller.h"
#include "game/runend/result_controller.h"
#include "game/runend/result_manager.h"
#include "game/runend/result_parts.h"
#include "game/runend/result_retry_button.h"
#include "game/runend/result_share.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Outcome = eng::RewardedVideo::Outcome;

const eng::DateTime kNoon{2026, 6, 1, 12, 0, 0};

class ResultScreen : public FieldScene {
 protected:
  void SetUp() override {
    auto cal = std::make_unique<eng::FixedCalendar>(kNoon);
    calendar = cal.get();
    e.setCalendar(std::move(cal));
    e.setService<eng::RewardedVideo>(&video);
    content::registerResultPrefabs(e);
    FieldScene::SetUp();
    gs->_LoginBonusCoinList = {10, 10, 20, 20, 30, 30, 50};
    gs->_LoginBonusStarList = {1, 1, 1, 2, 2, 2, 3};
    gs->_LimitLifeReleaseStartNum = {10, 30, 60, 100, 150};
    gs->_ResultAdsViewIntervalTime = 5;
    gs->_LifeUpAdsViewIntervalTime = 15;
  }
  void Build(eng::Engine& en) override {
    ads = en.createObject("Ads")->addComponent<Ads>();
    ads->mDbgFlg = false;
    plate = en.createObject("AdsPlate");
    plate->setActive(false);
    ads->mRewardObject = plate;
  }
  // Books a run and opens the result screen as the game flow does; Init runs at its first frame.
  void open(std::int64_t score = 0) {
    eng::GameObject* t = e.resources().loadTemplate(content::kResultMenuPath);
    ASSERT_NE(t, nullptr);
    menu = e.instantiate(*t, nullptr);
    ResultManager::InitData(score, coins->Count, 0, menu);
    frames(1);
    rc = menu->getComponent<ResultController>();
    ASSERT_NE(rc, nullptr);
  }
  eng::GameObject* child(const char* name) const { return menu->findDeep(name); }
  bool shown(const char* name) const {
    const eng::GameObject* o = child(name);
    return o && o->activeInHierarchy();
  }
  void press(const char* name) { rc->ClickUpdate(child(name)); }

  eng::FixedCalendar* calendar = nullptr;
  eng::ScriptedRewardedVideo video{e};
  Ads* ads = nullptr;
  eng::GameObject* plate = nullptr;
  eng::GameObject* menu = nullptr;
  ResultController* rc = nullptr;
};

TEST_F(ResultScreen, TheStageRecordShowsEveryDigitCentred) {
  struct Case {
    int stages;
    std::vector<std::string> digits;
  };
  const Case cases[] = {
      {0, {"0"}}, {7, {"7"}}, {10, {"1", "0"}}, {36, {"3", "6"}}, {105, {"1", "0", "5"}}, {9999, {"9", "9", "9", "9"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stages);
    save->ClearStageCount(c.stages);
    open();
    auto* record = menu->getComponentInChildren<ResultStageRecord>();
    ASSERT_NE(record, nullptr);
    std::vector<std::string> shownDigits;
    for (auto& n : record->NumberList)
      if (n->activeSelf()) shownDigits.push_back(n->getComponent<eng::SpriteRenderer>()->sprite.substr(11));
    EXPECT_EQ(shownDigits, c.digits);
    const float home = record->gameObject().localPosition().x + float(c.digits.size() - 1) * 0.333f;
    record->Init();  // again, as after the options: the record does not walk off
    EXPECT_FLOAT_EQ(record->gameObject().localPosition().x + float(c.digits.size() - 1) * 0.333f, home);
    e.destroy(menu);
    frames(1);
  }
}

TEST_F(ResultScreen, TheCoinVideoIsOfferedByItsIntervalsAndTheVisitBits) {
  struct Case {
    const char* what;
    int stateBefore;
    int minutesSinceVideo;  // -1: never watched
    bool ready;
    bool usable;
    int stateAfter;
  };
  const Case cases[] = {
      {"title visited, short interval over", 2, 6, true, true, 3},
      {"no visit since the last video", 0, 6, true, false, 1},
      {"never watched, title visited", 2, -1, true, true, 3},
      {"short interval running, long one too", 2, 3, true, false, 2},
      {"short interval running, long one over", 2, 16, true, true, 2},
      {"no video ready", 2, 6, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calendar->set(kNoon);
    if (c.minutesSinceVideo >= 0) {
      save->UpdateAdsViewDate(Ads::RewardTimeType::BOTH);
      calendar->advance(std::int64_t(c.minutesSinceVideo) * 60);
    } else {
      save->ShortTimeAdsViewDate(SaveData::kDefaultDate);
      save->LongTimeAdsViewDate(SaveData::kDefaultDate);
    }
    if (c.minutesSinceVideo == 16) gs->_ResultAdsViewIntervalTime = 30;  // the long interval ends first
    save->ResultVisitState(c.stateBefore);
    video.setReady(c.ready);
    open();
    EXPECT_EQ(shown("Ads_Button_on"), c.usable);
    EXPECT_EQ(shown("Ads_Button_off"), !c.usable);
    EXPECT_EQ(save->ResultVisitState(), c.stateAfter);
    gs->_ResultAdsViewIntervalTime = 5;
    e.destroy(menu);
    frames(1);
  }
}

TEST_F(ResultScreen, AFinishedVideoPaysCoinsAndClearsTheVisitBitsOthersPayNothing) {
  for (Outcome o : {Outcome::Finished, Outcome::Skipped, Outcome::Failed}) {
    SCOPED_TRACE(int(o));
    coins->Set(990, gs->MaxCoin());
    save->Coin(990);
    save->ResultVisitState(2);
    calendar->advance(3600);
    video.setReady(true);
    video.setDefaultOutcome(o, 1);
    open();
    ASSERT_TRUE(shown("Ads_Button_on"));
    press("Ads_Button_on");
    EXPECT_TRUE(shown("Ads_Button_off")) << "the greyed-out button replaces it at once";
    EXPECT_FALSE(child("Gift_Button_on")->getComponent<eng::BoxCollider>()->enabled()) << "locked while it plays";
    frames(3);
    const bool paid = o == Outcome::Finished;
    EXPECT_EQ(save->Coin(), paid ? 999 : 990) << "capped at MaxCoin";
    EXPECT_EQ(save->ResultVisitState(), paid ? 0 : 3);
    EXPECT_EQ(plate->activeSelf(), paid);
    EXPECT_EQ(child("Gift_Button_on")->getComponent<eng::BoxCollider>()->enabled(), !paid)
        << "the buttons wait for the plate to close";
    plate->setActive(false);
    frames(7);
    EXPECT_TRUE(child("Gift_Button_on")->getComponent<eng::BoxCollider>()->enabled());
    e.destroy(menu);
    frames(1);
  }
}

TEST_F(ResultScreen, TheDailyGiftPaysTheLoginDaysEntriesOncePerDay) {
  save->LoginCount(9);
  save->LoginDate(kNoon.toUsString());  // already counted today
  coins->Set(5, gs->MaxCoin());
  save->Star(4);
  open();
  EXPECT_TRUE(shown("Day_3")) << "login count 9 is day 2 of the cycle (zero-based)";
  EXPECT_FALSE(shown("Day_1"));
  ASSERT_TRUE(shown("Gift_Button_on"));
  press("Gift_Button_on");
  EXPECT_TRUE(shown("GiftPlate_3"));
  EXPECT_TRUE(shown("GiftEffect"));
  // The plate pops in rather than standing there whole at once.
  auto* plateLook = child("GiftPlate_3")->getComponent<eng::SpriteRenderer>();
  frames(1);
  EXPECT_LT(plateLook->color.a, 1.f);
  EXPECT_LT(child("GiftPlate_3")->localScale().x, 1.f);
  frames(30);
  EXPECT_FLOAT_EQ(plateLook->color.a, 1.f);
  EXPECT_FLOAT_EQ(child("GiftPlate_3")->localScale().x, 1.f);
  EXPECT_EQ(save->Coin(), 5 + 20);
  EXPECT_EQ(save->Star(), 4 + 1);
  EXPECT_FALSE(save->IsPresent());
  press("Gift_Button_on");  // the same screen still shows the button; the gift is gone
  EXPECT_EQ(save->Coin(), 25);
  // The plate's amounts come from the bonus lists: +20 coins, +1 star piece.
  auto* amount = child("GiftPlate_3")->getComponent<ResultGiftAmount>();
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->mCoinDigits[0]->sprite, pops->getNumberSprite(2));
  EXPECT_EQ(amount->mCoinDigits[1]->sprite, pops->getNumberSprite(0));
  EXPECT_FALSE(amount->mStarDigits[0]->gameObject().activeSelf()) << "1 star piece: no tens digit";
  EXPECT_EQ(amount->mStarDigits[1]->sprite, pops->getNumberSprite(1));
  // Each amount's leading digit follows its plus sign by the same step, one digit or two.
  auto afterPlus = [&](const eng::GameObject& digit) {
    float plus = -1e9f;
    for (const eng::GameObject* o : child("GiftPlate_3")->children())
      if (o->name() == "Plus" && o->localPosition().x < digit.localPosition().x)
        plus = std::max(plus, o->localPosition().x);
    return digit.localPosition().x - plus;
  };
  EXPECT_NEAR(afterPlus(amount->mStarDigits[1]->gameObject()), afterPlus(amount->mCoinDigits[0]->gameObject()), 1e-4f)
      << "no gap where the missing tens digit would be";
  // Next screen: the taken state.
  rc->Init();
  EXPECT_TRUE(shown("Gift_Button_off"));
  EXPECT_FALSE(shown("Gift_Button_on"));
  // A new calendar day: the gift is back.
  calendar->advance(24 * 3600);
  rc->Init();
  EXPECT_TRUE(shown("Gift_Button_on"));
}

// A taken gift's plate closes by itself and takes the rays with it; the next day's screen (in the same memory,
// when recycling reuses it) shows that day's plate and amounts, and nothing of the day before.
TEST_F(ResultScreen, AGiftPlateClosesWithItsRaysAndTheNextDaysScreenShowsOnlyItsOwn) {
  e.setRecycling(true);  // also in the sanitizer build, where it is off by default
  struct Day {
    int login;
    const char* plate;
    int coins, stars;
  } days[] = {{2, "GiftPlate_3", 20, 1}, {3, "GiftPlate_4", 20 + 20, 2}};
  save->LoginCount(2);
  save->LoginDate(kNoon.toUsString());
  coins->Set(0, gs->MaxCoin());
  for (const Day& d : days) {
    SCOPED_TRACE(d.plate);
    open();
    ASSERT_EQ(save->LoginCount(), d.login);
    for (int n = 1; n <= 7; ++n) {
      const std::string other = "GiftPlate_" + std::to_string(n);
      EXPECT_FALSE(shown(other.c_str())) << other;
    }
    press("Gift_Button_on");
    EXPECT_EQ(save->Coin(), d.coins);
    ASSERT_TRUE(shown(d.plate));
    EXPECT_TRUE(shown("GiftEffect"));
    const auto* amount = child(d.plate)->getComponent<ResultGiftAmount>();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->mCoinDigits[0]->sprite, pops->getNumberSprite(2));
    EXPECT_EQ(amount->mStarDigits[1]->sprite, pops->getNumberSprite(d.stars));
    frames(60 * 4);
    EXPECT_FALSE(shown(d.plate)) << "closed by itself";
    EXPECT_FALSE(shown("GiftEffect")) << "the rays go with the plate";
    EXPECT_FALSE(rc->mRewardPlate->IsDrawPlate());
    e.destroy(menu);
    frames(1);
    calendar->advance(24 * 3600);
  }
}

TEST_F(ResultScreen, OnlyAScoreAboveTheHighScoreGetsTheRecordBadge) {
  save->HighScore(50);
  open(50);
  EXPECT_FALSE(shown("Result_Effect")) << "equal is no record";
  e.destroy(menu);
  frames(1);
  open(51);
  EXPECT_TRUE(shown("Result_Effect"));
  EXPECT_EQ(save->HighScore(), 51);
}

TEST_F(ResultScreen, ReachingAReleaseThresholdShowsTheLifeLimitNoticeOnce) {
  save->Star(30);
  open();
  EXPECT_EQ(save->LifeLimit(), 2);
  EXPECT_TRUE(shown("LimitLife_2"));
  EXPECT_FALSE(shown("LimitLife_1"));
  EXPECT_EQ(save->IsLimitLifeView(), 0) << "shown, so no longer pending";
  rc->Init();
  EXPECT_FALSE(shown("MaxLifeNotice"));
}

TEST_F(ResultScreen, TheStartButtonStartsAFreshRunUntilThereIsAMap) {
  save->ClearStageId(5);
  save->MapViewStageId(1);
  open();
  ASSERT_TRUE(rc->StartGoesThroughMap());
  auto* start = child("Result_Start_Button")->getComponent<ResultRetryButton>();
  EXPECT_TRUE(start->mFreshRun) << "no stage map in this build";
  rc->StageMapPrefab = e.createObject("StageMap");
  rc->RouteStartButton();
  EXPECT_FALSE(start->mFreshRun);
  save->MapViewStageId(36);
  EXPECT_FALSE(rc->StartGoesThroughMap()) << "36 or more never routes through the map";
  rc->RouteStartButton();
  EXPECT_TRUE(start->mFreshRun);
}

TEST_F(ResultScreen, OpeningTheResultEndsAnyPendingRestart) {
  save->ContinueStep(4);
  open();
  EXPECT_EQ(save->ContinueStep(), 0);
}

// The copy is made and drawn a frame before the controller builds the screen: nothing of it may show before
// its values are set. It then comes in over a few frames, after most of the continue offer's leave when there is
// one (NO THANKS), at once when nothing leaves.
TEST_F(ResultScreen, NothingShowsBeforeTheScreenIsBuiltThenItPopsInWithItsOwnValues) {
  save->ClearStageCount(7);
  ASSERT_TRUE(save->IsPresent());
  // What the renderer would draw of the result: on, with a picture, some alpha and some size.
  auto drawn = [this] {
    std::vector<std::pair<std::string, std::string>> out;
    for (eng::SpriteRenderer* r : menu->getComponentsInChildren<eng::SpriteRenderer>()) {
      const eng::Vec3 sc = r->gameObject().lossyScale();
      if (r->enabled() && r->visible && !r->sprite.empty() && r->color.a > 0 && sc.x != 0 && sc.y != 0)
        out.emplace_back(r->gameObject().name(), r->sprite);
    }
    return out;
  };
  struct Case {
    bool offerLeaving;
    int firstShownFrom, firstShownTo;
  };
  for (const Case c : {Case{true, 6, 12}, Case{false, 1, 1}}) {
    SCOPED_TRACE(c.offerLeaving ? "after the offer" : "nothing leaving");
    eng::GameObject* offer = e.createObject("Offer");
    content::sprite(*offer, "sprite/white", {4, 4});
    offer->addComponent<content::PanelLeave>();
    frames(1);
    eng::GameObject* t = e.resources().loadTemplate(content::kResultMenuPath);
    ASSERT_NE(t, nullptr);
    if (c.offerLeaving) offer->setActive(false);
    menu = e.instantiate(*t, nullptr);
    ResultManager::InitData(0, coins->Count, 0, menu);
    EXPECT_TRUE(drawn().empty()) << "the frame it was made in draws none of its template's values";

    int firstShown = -1;
    for (int f = 1; f <= 60; ++f) {
      frames(1);
      const auto pics = drawn();
      if (pics.empty()) continue;
      if (firstShown < 0) firstShown = f;
      SCOPED_TRACE(f);
      for (const auto& [name, sprite] : pics) {
        EXPECT_NE(name, "Gift_Button_off") << "today's gift is still to take";
        if (name.rfind("Number_", 0) == 0) {
          EXPECT_EQ(name + " " + sprite, "Number_0 font/digit_7") << "stage 7";
        }
      }
    }
    EXPECT_GE(firstShown, c.firstShownFrom);
    EXPECT_LE(firstShown, c.firstShownTo);
    eng::GameObject* card = child("ResultCard");
    ASSERT_NE(card, nullptr);
    EXPECT_FLOAT_EQ(card->getComponent<eng::SpriteRenderer>()->color.a, 1.f) << "popped in to its authored look";
    EXPECT_FLOAT_EQ(child("ResultBackdrop")->getComponent<eng::SpriteRenderer>()->color.a, 0.6f);
    EXPECT_FLOAT_EQ(menu->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(menu->localScale().y, 1.f);
    e.destroy(menu);
    e.destroy(offer);
    frames(30);  // the removed screen's leave is over
  }
}

// Back from the result's options (or hints) as the navigation does it: the options play their leave, are removed
// 0.05 s after the tap and leave on a look-only copy. The new result stays out of the picture until the options
// are mostly gone, so nothing of it (its PLAY AGAIN below the smaller options card) shows through them first,
// and no frame shows neither.
TEST_F(ResultScreen, BackFromItsOptionsTheResultComesInAsTheOptionsGo) {
  eng::GameObject* root = e.createObject("MenuObject");
  for (const char* panelPath : {content::kResultOptionMenuPath, content::kResultHintsMenuPath}) {
    SCOPED_TRACE(panelPath);
    eng::GameObject* t = e.resources().loadTemplate(panelPath);
    ASSERT_NE(t, nullptr);
    eng::GameObject* panel = e.instantiate(*t, root);
    frames(40);  // popped in
    eng::GameObject* back = nullptr;
    for (eng::GameObject* c : panel->children())
      if (c->getComponent<MenuController>() && c->getComponent<MenuController>()->IsGoToNextMenu()) back = c;
    ASSERT_NE(back, nullptr);
    const std::string panelName = panel->name(), leavingName = panelName + "(Leaving)";
    back->getComponent<MenuController>()->onSelect();
    eng::GameObject* result = nullptr;
    for (eng::GameObject* c : root->children())
      if (c != panel && c->name().rfind("ResultMenu", 0) == 0) result = c;
    ASSERT_NE(result, nullptr) << "the tap makes a new result";

    // The card of the options as drawn: the panel's own, then its leaving copy's.
    auto panelAlpha = [&] {
      float a = 0;
      for (eng::GameObject* o : {e.find(panelName), e.find(leavingName)}) {
        if (!o || o->isDestroying() || !o->activeInHierarchy()) continue;
        if (eng::GameObject* card = o->find("Card"))
          if (auto* r = card->getComponent<eng::SpriteRenderer>(); r && card->activeInHierarchy())
            a = std::max(a, r->color.a);
      }
      return a;
    };
    // The result's strongest shown picture this frame, 0 when none is drawn.
    auto resultAlpha = [&] {
      float a = 0;
      if (result->lossyScale().x == 0) return a;
      for (eng::SpriteRenderer* r : result->getComponentsInChildren<eng::SpriteRenderer>())
        if (r->enabled() && !r->sprite.empty() && r->gameObject().lossyScale().x != 0) a = std::max(a, r->color.a);
      return a;
    };
    bool sawLeavingCopy = false;
    for (int f = 1; f <= 40; ++f) {
      frames(1);
      SCOPED_TRACE(f);
      sawLeavingCopy = sawLeavingCopy || e.find(leavingName);
      const float options = panelAlpha();
      if (resultAlpha() > 0) {
        EXPECT_LE(options, 0.6f) << "the result shows through options still this strong";
      }
      EXPECT_GT(std::max(options, resultAlpha()), 0.2f) << "a frame with neither panel more than faint";
    }
    EXPECT_TRUE(sawLeavingCopy) << "the options leave on a copy after they are removed";
    EXPECT_EQ(panelAlpha(), 0.f) << "the options are gone";
    EXPECT_FLOAT_EQ(result->find("ResultFront/ResultCard")->getComponent<eng::SpriteRenderer>()->color.a, 1.f)
        << "the result popped in to its authored look";
    e.destroy(result);
    frames(1);
  }
}

// The result with the stage map its start button may lead to.
class ResultRoutes : public ResultScreen {
 protected:
  void SetUp() override {
    content::registerProgressPrefabs(e);
    ResultScreen::SetUp();
  }
};

// Opening the options, the hints or the stage map from the result: the navigation switches off the part holding
// the tapped button at once (the round buttons' row, or the whole front for the start button) and removes the
// screen 0.05 s later. Nothing of it may vanish in the tap's frame, and it leaves instead of being cut.
TEST_F(ResultRoutes, OpeningAPanelFromTheResultLetsTheWholeScreenLeave) {
  eng::GameObject* root = e.createObject("MenuObject");
  // The pictures drawn of the result, from the screen itself or from its leaving copies.
  auto drawn = [this](eng::GameObject* screen) {
    std::multiset<std::string> out;
    auto add = [&out](eng::GameObject* o) {
      if (!o || o->isDestroying() || !o->activeInHierarchy() || o->lossyScale().x == 0) return;
      for (eng::SpriteRenderer* r : o->getComponentsInChildren<eng::SpriteRenderer>())
        if (r->enabled() && !r->sprite.empty() && r->color.a > 0.02f && r->gameObject().lossyScale().x != 0)
          out.insert(r->sprite);
    };
    add(screen);
    for (const auto& o : e.objects())
      if (o->name().find("(Leaving)") != std::string::npos && !o->parent()) add(o.get());
    for (const auto& o : e.objects())
      if (o->name().find("(Leaving)") != std::string::npos && o->parent() && o->parent()->name() == "MenuObject")
        add(o.get());
    return out;
  };
  for (const char* button : {"Result_Option_Button", "Result_Hints_Button", "Result_Start_Button"}) {
    SCOPED_TRACE(button);
    save->ClearStageId(5);
    save->MapViewStageId(3);  // the start goes through the map
    eng::GameObject* t = e.resources().loadTemplate(content::kResultMenuPath);
    ASSERT_NE(t, nullptr);
    menu = e.instantiate(*t, root);
    ResultManager::InitData(0, coins->Count, 0, menu);
    frames(60);  // built and popped in
    eng::Ref<eng::GameObject> screen = menu;
    const std::multiset<std::string> before = drawn(menu);
    ASSERT_TRUE(before.count("ui/result_card"));
    auto* m = child(button)->getComponent<MenuController>();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsGoToNextMenu());
    m->onSelect();
    int cardFrames = 0;
    for (int f = 0; f <= 30; ++f) {
      if (f > 0) frames(1);
      const std::multiset<std::string> now = drawn(screen.get());
      if (f == 0) {
        EXPECT_EQ(now, before) << "everything the result showed is still drawn in the tap's frame";
      }
      cardFrames += now.count("ui/result_card") > 0;
    }
    EXPECT_EQ(screen.get(), nullptr) << "the screen was removed";
    EXPECT_GE(cardFrames, 10) << "the result leaves over a sixth of a second or so, not cut";
    for (eng::GameObject* c : root->children()) e.destroy(c);
    frames(1);
  }
}

TEST(ShareRegion, NineBySixteenAndWiderScreensTakeANineBySixteenBand) {
  struct Case {
    int w, h;
    eng::Vec2 size, pos;
    game::ShareRegion want;
  };
  const Case cases[] = {
      {1080, 1920, {1, 1}, {0, 0}, {0, 0, 1080, 1920}},
      {1440, 2560, {1, 1}, {0, 0}, {0, 0, 1440, 2560}},
      {1536, 2048, {1, 1}, {0, 0}, {192, 0, 1152, 2048}},
      {1080, 1920, {0.5f, 0.25f}, {0, 0}, {270, 720, 540, 480}},
      {540, 960, {1.f, 0.6f}, {0, 0.05f}, {0, 144, 540, 576}},
      {720, 1600, {1, 1}, {0, 0}, {0, 0, 720, 1600}},  // narrower than 9:16: the whole width
  };
  for (const Case& c : cases) {
    const game::ShareRegion r = ShareScreenRegion(c.w, c.h, c.size, c.pos);
    EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height), std::tie(c.want.x, c.want.y, c.want.width, c.want.height))
        << c.w << "x" << c.h;
  }
}

TEST(ShareText, ScoreAndStageOnTheirLinesAndAndroidEndsWithANewline) {
  EXPECT_EQ(ShareText(1234, 7, eng::PlatformKind::IOS), "Score:1234\nStage:7\n#ぺとらかむい\n#tolvaring");
  EXPECT_EQ(ShareText(1234, 7, eng::PlatformKind::Android), "Score:1234\nStage:7\n#ぺとらかむい\n#tolvaring\n");
  EXPECT_EQ(ShareText(0, 0, eng::PlatformKind::Other), "Score:0\nStage:0\n#ぺとらかむい\n#tolvaring");
}

TEST(Ranking, NeverSignsInSoNothingReachesTheLeaderboard) {
  eng::Engine e;
  eng::LocalLeaderboard board;
  e.setService<eng::Leaderboard>(&board);
  auto* r = e.createObject("Ranking")->addComponent<Ranking>();
  e.frame();
  r->Auth();
  EXPECT_FALSE(r->mIsAuth);
  int called = 0;
  r->ReportDataForIPhone("board", 100, [&](bool) { ++called; });
  r->ShowLeaderBoardForIPhone();
  EXPECT_EQ(board.reportCount(), 0);
  EXPECT_EQ(called, 0);
}

}  // namespace
}  // namespace game::test
