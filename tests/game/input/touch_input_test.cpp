// Game start-up order, the touch input's event rules, and the angle helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/storage/kv_store.h"
#include "game/core/common.h"
#include "game/core/data_load_manager.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/flow/flow.h"
#include "game/flow/game_action.h"
#include "game/input/user_controller.h"
#include "game/menu/button_controller.h"
#include "game/menu/menu_controller.h"
#include "game/menu/tutorial_manager.h"
#include "game/runend/button_pause.h"
#include "game/runend/pause_manager.h"

namespace {

using game::GameEvent;

struct Finger : eng::PointerSource {
  eng::PointerSample s;
  eng::PointerSample sample(long long) override { return s; }
};

struct Clicks : game::ButtonPause {
  ENG_CLONEABLE(Clicks)
  int* count = nullptr;
  void onClick() override { ++*count; }
};

// A button that hides itself when pressed and finishes its reaction a few frames later.
struct HidingButton : game::ButtonController {
  ENG_CLONEABLE(HidingButton)
  int* finished = nullptr;
  eng::Task onSelect(std::function<void()> finish) override {
    gameObject().setActive(false);
    for (int i = 0; i < 3; ++i) co_await eng::NextFrame{};
    if (finished) ++*finished;
    if (finish) finish();
  }
};

// A small game scene: the flow singletons, the input, a camera, a title and three buttons.
struct Game : ::testing::Test {
  eng::Engine e;
  Finger finger;
  std::vector<std::pair<long long, GameEvent>> sent;
  game::UserController* input = nullptr;
  int pauseClicks = 0;
  int buttonFinished = 0;
  game::TutorialManager* tutorial = nullptr;

  void SetUp() override {
    e.setStore(std::make_unique<eng::MemoryStore>());
    e.store().setInt("Tutorial", 0);  // a save past its guided first run; the tests set the tutorial up themselves
    e.setPointerSource(&finger);
    game::EventManager::SetSendObserver([this](GameEvent ev, game::GameEventArgs*) {
      sent.push_back({e.sceneFrame(), ev});
    });
    e.registerScene(0, "test", [this](eng::Engine& en) {
      auto* sys = en.createObject("sys");
      sys->addComponent<game::EventManager>();
      sys->addComponent<game::DataLoadManager>();
      sys->addComponent<game::NomalGameAction>();
      sys->addComponent<game::NomalGameManager>();
      sys->addComponent<game::SaveData>();
      sys->addComponent<game::Gamesetting>();
      sys->addComponent<game::PauseManager>();
      auto* cam = en.createObject("cam");
      cam->setTag("MainCamera");
      cam->setLocalPosition({0, 0, -10});
      cam->addComponent<eng::Camera>();
      auto* in = en.createObject("input");
      in->setLocalPosition({0, 0, -10});
      input = in->addComponent<game::UserController>();
      auto* title = en.createObject("Title");
      title->setTag("Title");
      en.createObject("menu", title)->addComponent<game::MenuController>();
      auto* reset = en.createObject("SaveResetButton");
      reset->setLocalPosition({-5, -10, 0});
      reset->addComponent<eng::BoxCollider>()->size = {2, 1, 1};
      auto* pause = en.createObject("PauseButton");
      pause->setLocalPosition({5, 10, 0});
      pause->addComponent<eng::BoxCollider>()->size = {1.5f, 1.5f, 1};
      pause->addComponent<Clicks>()->count = &pauseClicks;
      // Outside the title: dismissing the title hides the whole "Title" object.
      auto* tut = en.createObject("TutorialButton");
      tut->setLocalPosition({5, -10, 0});
      tut->addComponent<eng::BoxCollider>()->size = {2, 1, 1};
      tut->addComponent<HidingButton>()->finished = &buttonFinished;
      tutorial = en.createObject("tutorial")->addComponent<game::TutorialManager>();
    });
    e.loadScene(0);
  }
  void TearDown() override { game::EventManager::SetSendObserver(nullptr); }

  // Screen pixel of a world point for the camera at (0, 0).
  eng::Vec2 px(float x, float y) { return eng::Camera::main(e)->worldToScreen({x, y, 0}); }
  void press(eng::Vec2 p) { finger.s = {true, p}; }
  void release() { finger.s.pressed = false; }
  std::vector<GameEvent> eventsOfFrame(long long f) {
    std::vector<GameEvent> out;
    for (auto& [fr, ev] : sent)
      if (fr == f) out.push_back(ev);
    return out;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame();
  }
  // Up to the point where touches are accepted (0.3 s of real time after GameStart).
  void startUp() {
    frames(30);
    ASSERT_FALSE(input->AllNotControl);
  }
};

TEST_F(Game, StartUpSendsInitStartAndControlStartInOrder) {
  frames(4);
  EXPECT_EQ(eventsOfFrame(2), std::vector<GameEvent>{GameEvent::GameInit});
  EXPECT_EQ(eventsOfFrame(3), std::vector<GameEvent>{GameEvent::GameStart});
  EXPECT_EQ(eventsOfFrame(4), std::vector<GameEvent>{GameEvent::PlayerControlStart});
  EXPECT_TRUE(input->AllNotControl);
  // The guard is real time: 0.3 s after GameStart (frame 3), whatever the time scale.
  e.setTimeScale(0);
  frames(16);  // frame 20
  EXPECT_TRUE(input->AllNotControl);
  frames(2);
  EXPECT_FALSE(input->AllNotControl);
}

TEST_F(Game, FirstPressInTheBandStartsTheRunAndEveryLaterFrameSendsExactlyOneTouchEvent) {
  startUp();
  sent.clear();
  frames(3);
  EXPECT_TRUE(sent.empty());  // the title: nothing is sent without a press
  press(px(0, 0));
  e.frame();
  const long long f = e.sceneFrame();
  EXPECT_EQ(eventsOfFrame(f), std::vector<GameEvent>{GameEvent::ScreenTouchStart});
  EXPECT_EQ(input->StartPlayGameStatus, game::UserController::GameStatus::GameStart);
  EXPECT_EQ(game::SaveData::Instance()->ContinueStep(), 4);
  EXPECT_NEAR(input->mTouchPos.x, 0, 1e-4);
  EXPECT_EQ(input->mTouchPos.z, -10.f);
  EXPECT_EQ(e.find("menu"), nullptr);  // the title was finished in the same frame

  e.frame();  // held
  release();
  e.frame();  // lifted
  e.frame();  // idle
  EXPECT_EQ(eventsOfFrame(f + 1), std::vector<GameEvent>{GameEvent::ScreenTouching});
  EXPECT_EQ(eventsOfFrame(f + 2), std::vector<GameEvent>{GameEvent::ScreenTouchEnd});
  EXPECT_EQ(eventsOfFrame(f + 3), std::vector<GameEvent>{GameEvent::ScreenTouchRelease});

  // Paused: no touch events at all, but the pause button still hears its press.
  game::PauseManager::Instance()->IsPause = true;
  sent.clear();
  frames(2);
  press(px(5, 10));
  e.frame();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(pauseClicks, 1);
}

TEST_F(Game, TheTouchBandEdgeCountsAndBeyondItNothingStarts) {
  startUp();
  const float w = game::Gamesetting::Instance()->ScreenTouchWidth();
  // Exactly on the band edge (as mapped by the camera) still counts.
  struct Case {
    float x;
    bool starts;
  } cases[] = {{w + 0.05f, false}, {-(w + 0.05f), false}, {w, true}, {-w, true}};
  for (const Case& c : cases) {
    sent.clear();
    press(px(c.x, 0));
    e.frame();
    if (c.starts) {
      EXPECT_EQ(std::fabs(input->mTouchPos.x), w);  // the screen edge maps to the band edge exactly
    }
    release();
    e.frame();
    const bool started = !sent.empty() && sent.front().second == GameEvent::ScreenTouchStart;
    EXPECT_EQ(started, c.starts) << c.x;
  }
}

TEST_F(Game, APressOnAMenuObjectNeverStartsARunAndTheResetButtonClearsTheStore) {
  startUp();
  e.store().setInt("Coin", 5);
  sent.clear();
  press(px(-5, -10));
  e.frame();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(input->StartPlayGameStatus, game::UserController::GameStatus::Wait);
  EXPECT_TRUE(e.store().entries().empty());
}

TEST_F(Game, BlockedInputOnlySelectsMenusAndContinueStepTwoBlocksEverything) {
  startUp();
  press(px(0, 0));
  e.frame();
  release();
  e.frame();
  game::EventManager::Send(GameEvent::GameOver);
  EXPECT_TRUE(input->NotControl);
  sent.clear();
  frames(2);
  press(px(1, 1));
  e.frame();
  EXPECT_TRUE(sent.empty());
  // Blocked, a press reaches menu objects and buttons only: the pause button stays deaf, and a button reacts
  // without the title's finish step (no restart).
  const struct {
    float x, y;
    int clicks, finished;
  } blocked[] = {{5, 10, 0, 0}, {5, -10, 0, 1}};
  for (const auto& c : blocked) {
    release();
    e.frame();
    press(px(c.x, c.y));
    frames(4);
    EXPECT_EQ(pauseClicks, c.clicks) << c.x << "," << c.y;
    EXPECT_EQ(buttonFinished, c.finished) << c.x << "," << c.y;
  }
  EXPECT_FALSE(e.scenePending());
  EXPECT_TRUE(sent.empty());
  input->NotControl = false;
  game::SaveData::Instance()->ContinueStep(2);
  release();
  frames(2);
  EXPECT_TRUE(sent.empty());
}

TEST_F(Game, TitleButtonReactionOutlivesTheButtonAndTheTutorialButtonRestartsInTutorialMode) {
  startUp();
  e.store().setInt("Tutorial", 0);
  e.store().setInt("WarpStageId", 7);
  e.store().setInt("IsMapNormalMode", 0);
  sent.clear();
  press(px(5, -10));
  e.frame();
  release();
  EXPECT_TRUE(sent.empty()) << "a button press is no play touch";
  EXPECT_EQ(e.find("TutorialButton"), nullptr) << "the button hid itself";
  frames(2);
  EXPECT_EQ(buttonFinished, 0);
  EXPECT_FALSE(e.scenePending());
  e.frame();
  // The hidden button's reaction still ran to its end, as a task of the input.
  EXPECT_EQ(buttonFinished, 1);
  auto* save = game::SaveData::Instance();
  EXPECT_EQ(save->Tutorial(), 1);
  EXPECT_EQ(save->WarpStageId(), 1);
  EXPECT_EQ(save->IsMapNormalMode(), 1);
  EXPECT_TRUE(e.scenePending()) << "the game scene is loaded again";
}

TEST_F(Game, WhileTheTutorialHoldsTimeOnlyAPressThatClosesItsPanelCounts) {
  startUp();
  press(px(0, 0));
  e.frame();
  release();
  e.frame();
  // A hint panel has just appeared: the game stands still and the panel takes no tap for half a second.
  eng::GameObject* panel = e.createObject("Hint");
  tutorial->TutorialObjectList = {{1, panel}, {99, nullptr}};
  tutorial->TutorialToken = 1;
  tutorial->IsTutorialMode = true;
  tutorial->IsCloseTutorialDispObject = false;
  tutorial->mRealTimestamp = float(e.time().realtimeSinceStartup);
  e.setTimeScale(0);
  sent.clear();
  frames(2);  // idle frames send nothing while frozen
  press(px(0, 0));
  e.frame();
  release();
  e.frame();
  EXPECT_TRUE(sent.empty()) << "the panel cannot be closed yet";
  EXPECT_EQ(e.time().timeScale, 0.f);

  tutorial->IsCloseTutorialDispObject = true;
  press(px(1, 2));
  e.frame();
  const long long f = e.sceneFrame();
  EXPECT_EQ(eventsOfFrame(f), std::vector<GameEvent>{GameEvent::ScreenTouchStart}) << "the closing tap swings too";
  EXPECT_EQ(e.time().timeScale, 1.f);
  EXPECT_FALSE(panel->activeSelf()) << "NoneActiveTutorialObject closed the hint";
  EXPECT_NEAR(input->mTouchPos.x, 1, 1e-4);
  EXPECT_NEAR(input->mTouchPos.y, 2, 1e-4);
  e.frame();
  EXPECT_EQ(eventsOfFrame(f + 1), std::vector<GameEvent>{GameEvent::ScreenTouching}) << "time runs again";
}

TEST(Common, ConstantsAtan2AndConversions) {
  using game::Common;
  EXPECT_EQ(Common::PIHALF, 1.5707964f);
  EXPECT_EQ(Common::PI, 3.1415927f);
  EXPECT_EQ(Common::PIADDPIHALF, 4.712389f);
  struct Case {
    float y, x, expect;
  } cases[] = {
      {0, 1, Common::PI},              // along +x
      {1, 0, 3.f * Common::PI / 2.f},  // along +y
      {0, -1, 2.f * Common::PI},       // atan2 gives +pi here
      {-1, 0, Common::PIHALF},
  };
  for (auto& c : cases) EXPECT_NEAR(Common::Atan2(c.y, c.x), c.expect, 1e-6f) << c.y << "," << c.x;
  EXPECT_NEAR(Common::rot2Dir(Common::PIHALF), 90.0, 1e-4);
  EXPECT_EQ(Common::dir2Rot(180), 3.1415927f);
  EXPECT_FLOAT_EQ(Common::Magnitude(eng::Vec3{3, 4, 12}), 13.f);
  EXPECT_FLOAT_EQ(Common::Magnitude(eng::Vec2{3, 4}), 5.f);
}

TEST(Common, TimerRunsOnRealTimeEvenWhileTimeStandsStill) {
  eng::Engine e;
  struct Host : eng::Component {
    ENG_CLONEABLE(Host)
    long long firedAt = -1;
  };
  auto* h = e.createObject("h")->addComponent<Host>();
  e.frame();
  e.setTimeScale(0);
  h->startTask(game::Common::Timer(0.3f, [h, &e] { h->firedAt = e.time().frameCount; }));
  for (int i = 0; i < 30; ++i) e.frame();
  EXPECT_GE(h->firedAt, 18);
  EXPECT_LE(h->firedAt, 20);
  // A limit of 0 fires in the frame it starts.
  h->firedAt = -1;
  h->startTask(game::Common::Timer(0, [h, &e] { h->firedAt = e.time().frameCount; }));
  EXPECT_EQ(h->firedAt, e.time().frameCount);
}

}  // namespace
