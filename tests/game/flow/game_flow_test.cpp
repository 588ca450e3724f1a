// The phases of a run: the game start's tap area for the first play, and the end of a run in either a continue
// or the result screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "engine/storage/kv_store.h"
#include "game/core/data_load_manager.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/flow/game_action.h"
#include "game/menu/menu_controller.h"
#include "game/runend/result_manager.h"
#include "game/runend/tips_controller.h"

namespace {

using game::GameEvent;

// A continue offer whose answer the test chooses; the player takes `answerFrames` frames to decide.
struct ScriptedTips : game::TipsController {
  ENG_CLONEABLE(ScriptedTips)
  bool canContinue = false, continues = false;
  int answerFrames = 0;
  // A count rather than a flag, so a test can tell a boost that has not come yet from one that
  // came twice.
  int boosted = 0;
  bool decided = false;
  void BoostDispTips() override { ++boosted; }
  bool CanContinue() override { return canContinue; }
  eng::Task startDispTips() override {
    for (int i = 0; i < answerFrames; ++i) co_await eng::NextFrame{};
    decided = true;
  }
  bool IsContinue() override { return continues; }
  // The exact opposite of IsContinue, so a scripted answer opens one of the two ways out, never
  // both or neither.
  bool GoNext() override { return !continues; }
};

// The sequencer with everything it calls on, a result template and a title menu node with a tap sphere.
struct FlowScene {
  eng::Engine e;
  game::NomalGameAction* action = nullptr;
  ScriptedTips* tips = nullptr;
  eng::GameObject* resultTemplate = nullptr;

  FlowScene() {
    e.setStore(std::make_unique<eng::MemoryStore>());
    // A static outlives the engine of the previous scene, so it is set back here. -1 stands for no
    // result yet: the run end test expects 0 once the result screen is built.
    game::ResultManager::LastScore = -1;
    auto* sys = e.createObject("sys");
    sys->addComponent<game::EventManager>();
    sys->addComponent<game::DataLoadManager>();
    action = sys->addComponent<game::NomalGameAction>();
    sys->addComponent<game::NomalGameManager>();
    sys->addComponent<game::SaveData>();
    sys->addComponent<game::Gamesetting>()->_GameOverWaitTime = 0.5f;  // 30 frames
    tips = sys->addComponent<ScriptedTips>();
    e.createObject("MenuObject");
    resultTemplate = e.createTemplate("ResultMenu");
    action->ResultMenu = resultTemplate;
    auto* menu = e.createObject("Title_Menu");
    menu->addComponent<eng::SphereCollider>()->radius = 2.f;
    action->InitMenu = menu->addComponent<game::MenuController>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame();
  }
  int resultCopies() { return e.find("MenuObject")->childCount(); }
};

// Of these cases, a play count of 0 or -1 together with Tutorial 1 widens the sphere to 18. The
// last two change one condition each, and both keep 2.
TEST(Flow, FirstTutorialPlayGetsTheEnlargedStartTapArea) {
  FlowScene s;
  eng::Engine& e = s.e;
  game::NomalGameAction* action = s.action;
  struct Case {
    int playCount, tutorial;
    float radius;
  } cases[] = {{0, 1, 18.f}, {-1, 1, 18.f}, {1, 1, 2.f}, {0, 0, 2.f}};
  for (const Case& c : cases) {
    auto* sphere = action->InitMenu->gameObject().getComponent<eng::SphereCollider>();
    // All cases share one scene, so the radius goes back first: otherwise the 18 left by the -1
    // case would still be there when the play count 1 case expects 2.
    sphere->radius = 2.f;
    e.store().setInt("PlayCount", c.playCount);
    e.store().setInt("Tutorial", c.tutorial);
    action->ActionStart(game::GameAction::GameStart, nullptr);
    EXPECT_EQ(sphere->radius, c.radius) << c.playCount << "/" << c.tutorial;
  }
}

TEST(Flow, GameStartCallsBackOneFrameLater) {
  FlowScene s;
  s.frames(1);
  long long calledAt = -1;
  s.action->ActionStart(game::GameAction::GameStart, [&] { calledAt = s.e.time().frameCount; });
  // Read after ActionStart with no frame run in between, so this is still the frame of the call.
  // The -1 checked next shows that the callback did not run inside ActionStart.
  const long long startedAt = s.e.time().frameCount;
  EXPECT_EQ(calledAt, -1);
  s.frames(1);
  EXPECT_EQ(calledAt, startedAt + 1);
}

TEST(Flow, GameOverEndsInTheResultScreenOrInAContinue) {
  struct Case {
    const char* what;
    bool canContinue, continues;
    // The first case has 100 here on purpose: if the offer were awaited, no result could exist yet
    // when the copies are counted 31 frames after the game over.
    int answerFrames;
    bool result;
  } cases[] = {
      {"no continue possible: straight on, no waiting for input", false, false, 100, true},
      {"offer declined", true, false, 10, true},
      {"continue chosen", true, true, 10, false},
  };
  for (const Case& c : cases) {
    FlowScene s;
    ScriptedTips* tips = s.tips;
    auto frames = [&](int n) { s.frames(n); };
    auto resultCopies = [&] { return s.resultCopies(); };
    tips->canContinue = c.canContinue;
    tips->continues = c.continues;
    tips->answerFrames = c.answerFrames;
    frames(1);
    game::EventManager::Send(GameEvent::GameOver);
    // The wait of 0.5 s is 30 frames. 29 frames stay just short of it and two more make 31, which
    // leaves one frame of slack on either side.
    frames(29);
    EXPECT_EQ(tips->boosted, 0) << c.what << ": the tips wait GameOverWaitTime";
    frames(2);
    EXPECT_EQ(tips->boosted, 1) << c.what;
    if (c.canContinue) {
      EXPECT_EQ(resultCopies(), 0) << c.what << ": nothing before the player decided";
      frames(c.answerFrames);
      EXPECT_TRUE(tips->decided) << c.what;
    }
    EXPECT_EQ(resultCopies(), c.result ? 1 : 0) << c.what;
    EXPECT_EQ(game::ResultManager::LastScore, c.result ? 0 : -1) << c.what;
    if (c.result) {
      eng::GameObject* copy = s.e.find("MenuObject")->child(0);
      EXPECT_EQ(copy->name(), "ResultMenu(Clone)");
      EXPECT_EQ(copy->localPosition(), eng::Vec3(0, 0, 0));
    }
    // Long enough for a second result to show up if the end of the run were handled twice; after a
    // chosen continue there must still be none.
    frames(200);
    EXPECT_EQ(resultCopies(), c.result ? 1 : 0) << c.what << ": built once";
  }
}

}  // namespace
