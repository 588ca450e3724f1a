// The restart prompt after an interrupted run (yes keeps the restored run, no starts afresh) and the digit
// count-down.
#include <gtest/gtest.h>

#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/runend/restart_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Decision = RestartController::ContinueDecision;

// Drives the restart prompt through its controller, with bare objects standing for the buttons,
// texts and background. The saved continue step carries the state between the save data, the
// prompt and the title: 2 is a saved run awaiting its answer, YES moves it to 3, the first play
// touch makes it 4, and 0 means nothing is pending. A click is only recorded by the button; the
// controller acts on it in the next frame, so the tests step a frame before looking at the
// outcome.
class Restart : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    rc = en.createObject("Restart")->addComponent<RestartController>();
    yes = en.createObject("Yes")->addComponent<RestartButton>();
    no = en.createObject("No")->addComponent<RestartButton>();
    rc->mYesButton = yes;
    rc->mNoButton = no;
    rc->mYesSE = SoundManager::SE::DECISION01;
    rc->mNoSE = SoundManager::SE::CANCEL01;
    touchText = en.createObject("TouchText");
    announce = en.createObject("Announce");
    bg = en.createObject("Bg");
    rc->mTouchScreenText = touchText;
    rc->mAnnounceText = announce;
    rc->mBg = bg;
    // Each new object goes both into the controller's field and into titleButtons, so the tests
    // can check all four in one loop.
    for (auto* f : {&rc->mLifeUpButton, &rc->mMapButton, &rc->mRecordButton, &rc->mOptionButton}) {
      titleButtons.push_back(en.createObject("TitleButton"));
      *f = titleButtons.back();
    }
  }
  void click(RestartButton* b) { b->onPointerDown(eng::PointerEvent{}); }
  // True only when all four pieces are on. A false result therefore proves just that one is off,
  // which is why some tests also check a piece by itself.
  bool promptShown() const {
    return yes->gameObject().activeSelf() && no->gameObject().activeSelf() && announce->activeSelf() &&
           bg->activeSelf();
  }

  RestartController* rc = nullptr;
  RestartButton *yes = nullptr, *no = nullptr;
  eng::GameObject *touchText = nullptr, *announce = nullptr, *bg = nullptr;
  std::vector<eng::GameObject*> titleButtons;
};

// Init is called twice on the same controller: a first call without a saved run must not keep a
// later one from opening the prompt.
TEST_F(Restart, InitOpensThePromptOnlyForASavedRun) {
  rc->Init(false);
  EXPECT_FALSE(yes->gameObject().activeSelf());
  EXPECT_FALSE(announce->activeSelf());
  EXPECT_FALSE(touchText->activeSelf());
  for (auto* b : titleButtons) EXPECT_TRUE(b->activeSelf()) << "the ordinary title keeps its buttons";
  rc->Init(true);
  EXPECT_TRUE(promptShown());
  EXPECT_FALSE(touchText->activeSelf());
  for (auto* b : titleButtons) EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(rc->mDecision, Decision::NON);
  frames(3);
  EXPECT_EQ(rc->mDecision, Decision::NON) << "no answer, no change";
  EXPECT_FALSE(yes->IsClick());
}

TEST_F(Restart, YesKeepsTheRunAndThePromptTextGoesAtTheFirstPlayTouch) {
  save->ContinueStep(2);
  rc->Init(true);
  click(yes);
  frames(1);
  EXPECT_EQ(rc->mDecision, Decision::YES);
  EXPECT_FALSE(promptShown());
  EXPECT_FALSE(announce->activeSelf());
  EXPECT_TRUE(touchText->activeSelf());
  EXPECT_EQ(save->ContinueStep(), 3);
  EXPECT_EQ(sound->count(SoundManager::SE::DECISION01), 1);
  click(no);  // the answer is given; a later press changes nothing
  frames(3);
  EXPECT_EQ(rc->mDecision, Decision::YES);
  EXPECT_TRUE(touchText->activeSelf());
  // Set by hand in place of a real touch. The controller notices the 4 in its next frame, hides
  // the text and puts the step back to 0.
  save->ContinueStep(4);  // the first play touch of the resumed run
  frames(1);
  EXPECT_FALSE(touchText->activeSelf());
  EXPECT_EQ(save->ContinueStep(), 0);
}

TEST_F(Restart, NoForgetsTheSavedRunAndReloadsTheScene) {
  save->ContinueStep(2);
  // A Ref turns null once its object is destroyed, so it can be tested after the reload, where a
  // plain pointer would dangle.
  eng::Ref<eng::GameObject> marker(e.createObject("SceneMarker"));
  rc->Init(true);
  click(no);
  frames(1);
  EXPECT_EQ(rc->mDecision, Decision::NO);
  EXPECT_EQ(sound->count(SoundManager::SE::CANCEL01), 1);
  EXPECT_EQ(SaveData::Instance()->ContinueStep(), 0);
  // The step is already 0 after the first frame; the marker is checked one frame later, when the
  // scene has been replaced.
  frames(1);
  EXPECT_FALSE(marker) << "scene 0 was loaded again";
}

TEST_F(Restart, TitleStartUpOpensThePromptForASavedRunAndHidesTheTitle) {
  rc->gameObject().setTag("ContinueMenu");
  eng::GameObject* title = e.createObject("Title_Menu");
  save->ContinueStep(2);
  OpenRestartPromptAtTitleStartUp(e);
  EXPECT_TRUE(promptShown());
  EXPECT_FALSE(title->activeSelf());
  EXPECT_EQ(save->ContinueStep(), 2);

  // Switched back on so that the second call has something to hide: with step 4 it must close the
  // prompt, yet leave the title and the step alone.
  title->setActive(true);
  save->ContinueStep(4);
  OpenRestartPromptAtTitleStartUp(e);
  EXPECT_FALSE(promptShown());
  EXPECT_TRUE(title->activeSelf());
  EXPECT_EQ(save->ContinueStep(), 4) << "only the prompt's answer or the save change the step";
}

TEST_F(Restart, WithoutAPromptInTheSceneASavedStepIsDroppedSoTouchesCount) {
  // Nothing carries the "ContinueMenu" tag: nobody could ever answer.
  save->ContinueStep(2);
  // The fixture's controller does exist here, but the start-up looks for the tag, so it counts as
  // no prompt and the step goes from 2 to 0.
  OpenRestartPromptAtTitleStartUp(e);
  EXPECT_EQ(save->ContinueStep(), 0);
}

// The looks fall at frames 50, 70, 130 and 190 after the start, at least ten frames away from the
// changes near 60, 120 and 180, so a frame of rounding does not matter.
TEST(RestartCountDown, ShowsEachDigitForOneSecondThenEnds) {
  eng::Engine e;
  eng::GameObject* o = e.createObject("Count");
  auto* r = o->addComponent<eng::SpriteRenderer>();
  auto* c = o->addComponent<RestartCount>();
  // In order of display, so the first entry is the first digit shown.
  c->mNumberSpriteList = {"three", "two", "one"};
  e.frame();
  c->CountStart();
  EXPECT_EQ(r->sprite, "three");
  EXPECT_FALSE(c->IsCountMoveEnd());
  for (int i = 0; i < 50; ++i) e.frame();
  EXPECT_EQ(r->sprite, "three");
  for (int i = 0; i < 20; ++i) e.frame();
  EXPECT_EQ(r->sprite, "two");
  for (int i = 0; i < 60; ++i) e.frame();
  EXPECT_EQ(r->sprite, "one");
  EXPECT_FALSE(c->IsCountMoveEnd());
  for (int i = 0; i < 60; ++i) e.frame();
  EXPECT_TRUE(c->IsCountMoveEnd());
}

}  // namespace
}  // namespace game::test
