// The title start-up at the first frame of "Title_Menu": the total-clear and hard-mode marks, the life limit and
// the coins, the restart prompt of a saved run, the debug overrides once per process.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/menu/menu_game_start_move_object_controller.h"
#include "game/runend/restart_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Loop = MoveObjectControllerBase::LoopTypes;
using Ease = MoveObject::EaseType;

// Builds a small title by hand and tests what the start-up does with the stored values. A test
// writes the store, calls reload(), which rebuilds the scene and runs its first frame, and then
// reads the objects. Build assigns the object pointers again on each rebuild, so a pointer copied
// before a reload must not be used after it.
class TitleStartUp : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    // Written as the scene builds: the scene left behind stores its own interrupted-run step as it goes.
    if (stepAtLoad >= 0) {
      en.store().setInt("ContinueStep", stepAtLoad);
      en.store().setInt("ContinueClearStageCount", 2);  // a run worth resuming
      en.store().setInt("ContinueLife", 2);
    }
    gs->_PlanetRankUpScore = {10, 20, 30, 40, 50, 60};
    eng::GameObject* title = en.createObject("Title");
    title->setTag("Title");
    menu = en.createObject("Title_Menu", title);
    menu->addComponent<eng::SpriteRenderer>();
    start = menu->addComponent<MenuGameStartMoveObjectController>();
    // None of the first entry's numbers is 1, so the time of 1 checked after a reload can only
    // have been written by the start-up.
    start->mAlphaParamList = {{-1, 5, 0, Loop::next, 0, Ease::linear}, {0, 0, 0, Loop::End, 0, Ease::linear}};
    totalEx = en.createObject("Total_ex", menu);
    hard = en.createObject("Hard_mode", menu);
    touch = en.createObject("Touch to Swing", menu);
    star = en.createObject("Title_Star", menu);
    other = en.createObject("Other_Menu")->addComponent<MenuGameStartMoveObjectController>();
    eng::GameObject* prompt = en.createObject("Prompt");
    prompt->setTag("ContinueMenu");
    restart = prompt->addComponent<RestartController>();
    // The tests read this button's active state to tell whether the restart prompt is up.
    restart->mYesButton = en.createObject("Yes", prompt)->addComponent<RestartButton>();
  }
  // A new start of the game scene with what is stored now.
  void reload() {
    e.loadScene(0);
    // One frame is needed because the start-up work happens in the menu's first frame, not while
    // the scene is built.
    e.frame();
  }
  eng::GameObject *menu = nullptr, *totalEx = nullptr, *hard = nullptr, *touch = nullptr, *star = nullptr;
  // A negative value leaves the stored step alone. The field belongs to the fixture and not to the
  // scene, so a test can set it and have the next rebuild write it.
  int stepAtLoad = -1;
  MenuGameStartMoveObjectController* start = nullptr;
  MenuGameStartMoveObjectController* other = nullptr;
  RestartController* restart = nullptr;
};

// The mark needs a level above the one last viewed. A total of 10 reaches the first threshold and
// is level 1, so it is new against viewed level 0 but not against 1. Both 55 and 1000 count as
// level 4 although they pass five and six thresholds, because the level stops at the last planet.
TEST_F(TitleStartUp, TheTotalClearMarkShowsANewPlanetLevel) {
  const struct {
    long long total;
    int viewLevel;
    bool shown;
  } cases[] = {{9, 0, false}, {10, 0, true}, {10, 1, false}, {55, 4, false}, {55, 3, true}, {1000, 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "total " << c.total << " viewed level " << c.viewLevel);
    e.store().setString("TotalScore", std::to_string(c.total));
    e.store().setInt("PlanetViewLevel", c.viewLevel);
    // Cleared before each case, so a 1 read afterwards was set by this start-up and not by the
    // case before.
    e.store().setInt("IsChangePlanet", 0);
    reload();
    EXPECT_EQ(totalEx->activeSelf(), c.shown);
    EXPECT_EQ(save->IsChangePlanet(), c.shown ? 1 : 0) << "set only when there is something new";
  }
}

// A stored 0 shows the mark and a stored 1 hides it.
TEST_F(TitleStartUp, TheHardModeMarkFollowsTheMapMode) {
  for (int normal : {0, 1}) {
    e.store().setInt("IsMapNormalMode", normal);
    reload();
    EXPECT_EQ(hard->activeSelf(), normal == 0);
  }
}

TEST_F(TitleStartUp, LivesLimitAndCoinsAreSetAndTheTitleIsVisited) {
  e.store().setString("Coin", "123");
  // Starts at a value other than the expected 3, so the check proves that the start-up moved it.
  e.store().setInt("ResultVisitState", 1);
  reload();
  EXPECT_EQ(coins->Count, 123);
  EXPECT_EQ(save->GameStartLifeLimit(), save->LifeLimit());
  EXPECT_EQ(Life::UpCount(), save->LifeLimit());
  EXPECT_EQ(save->ResultVisitState(), 3);
  EXPECT_FLOAT_EQ(start->mAlphaParamList[0].time, 1.f) << "the ordinary title leaves over a second";
  EXPECT_TRUE(touch->activeSelf());
  EXPECT_FALSE(restart->mYesButton->gameObject().activeSelf()) << "no prompt without a saved run";
}

TEST_F(TitleStartUp, ASavedRunSkipsTheTitleAndOpensTheRestartPrompt) {
  // Set before the reload so that Build writes the step after the old scene has stored its own.
  stepAtLoad = 2;
  reload();
  EXPECT_FALSE(touch->activeSelf());
  EXPECT_FALSE(star->activeSelf());
  EXPECT_FALSE(menu->activeInHierarchy()) << "the prompt takes over the title screen";
  EXPECT_TRUE(restart->mYesButton->gameObject().activeSelf());
  // The step must outlast the start-up, since it is what marks the run as still waiting for its
  // restart.
  EXPECT_EQ(save->ContinueStep(), 2);
}

TEST_F(TitleStartUp, TheDebugOverridesAreWrittenOncePerProcess) {
  // Both once-only marks outlive a scene, so they are cleared here and again at the end to keep
  // this test independent of the others.
  MenuGameStartMoveObjectController::debug = 0;
  Gamesetting::ResetDebugOverridesApplied();
  // No debug: nothing is written.
  reload();
  EXPECT_NE(save->ClearStageId(), 35);
  gs->_IsDebug = true;
  gs->_DebugCoin = 77;
  // Replacing scene 0 means Build no longer runs. Only save and gs are assigned again here, so the
  // fixture's other object pointers must not be used after the next reload.
  gs->_DebugTotalScore = "5";
  // The scene's Gamesetting is made afresh with the scene: keep the values across the reload.
  e.registerScene(0, "debug", [this](eng::Engine& en) {
    eng::GameObject* sys = en.createObject("GameSystem");
    sys->addComponent<EventManager>();
    sys->addComponent<DataLoadManager>();
    save = sys->addComponent<SaveData>();
    gs = sys->addComponent<Gamesetting>();
    gs->_IsDebug = true;
    gs->_DebugCoin = 77;
    gs->_DebugTotalScore = "5";
    en.createObject("Title_Menu")->addComponent<MenuGameStartMoveObjectController>();
  });
  reload();
  EXPECT_EQ(save->ClearStageId(), 35);
  EXPECT_EQ(save->Coin(), 77);
  EXPECT_EQ(MenuGameStartMoveObjectController::debug, 1);
  // The rebuilt scene still asks for 77 debug coins, so reading 5 after the reload shows that the
  // override was skipped.
  e.store().setString("Coin", "5");
  reload();
  EXPECT_EQ(save->Coin(), 5) << "not again in the same process";
  MenuGameStartMoveObjectController::debug = 0;
  Gamesetting::ResetDebugOverridesApplied();
}

}  // namespace
}  // namespace game::test
