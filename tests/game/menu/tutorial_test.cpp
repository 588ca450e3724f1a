// The guided first run: which objects show, the hints freezing the game at their star counts, the half-second
// tap guard, the end of the tutorial, the touch guide, and a start without the tutorial.
#include <gtest/gtest.h>

#include "game/menu/tutorial_manager.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

class Tutorial : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    en.store().setInt("Tutorial", tutorialDue ? 1 : 0);
    eng::GameObject* host = en.createObject("Tutorial");
    tut = host->addComponent<TutorialManager>();
    first = en.createObject("HintA");
    first->setActive(false);
    second = en.createObject("HintB");
    second->setActive(false);
    tut->TutorialObjectList = {{3, first}, {5, nullptr}, {6, second}};
    guide = en.createObject("Guide");
    tut->mTouchObject = guide;
    backdrop = en.createObject("Backdrop");
    backdrop->setActive(false);
    tut->mBGObject = backdrop;
    onlyTutorial = en.createObject("OnlyTutorial");
    onlyNormal = en.createObject("OnlyNormal");
    tut->TutorialDispObjectList = {onlyTutorial};
    tut->NotTutorialDispObjectList = {onlyNormal};
    planetA = en.createObject("PlanetA", mapRoot);
    planetA->setTag("DamageObject");
    planetA->setLocalPosition({2, 1, 0});
    planetB = en.createObject("PlanetB", mapRoot);
    planetB->setTag("DamageObject");
    planetB->setLocalPosition({-2, 6, 0});
    tut->TouchObjectList = {{{0.5f, -0.5f, 0}, planetA}, {{3, 40, 0}, planetB}};
  }
  void SetUp() override {
    FieldScene::SetUp();
    chara->gameObject().setPosition({0, -4, 0});
    frames(30);  // past the tasks' first 0.4 s
  }
  void setStars(long long n) { stars->Count = n; }

  bool tutorialDue = true;
  TutorialManager* tut = nullptr;
  eng::GameObject *first = nullptr, *second = nullptr, *guide = nullptr, *backdrop = nullptr;
  eng::GameObject *onlyTutorial = nullptr, *onlyNormal = nullptr, *planetA = nullptr, *planetB = nullptr;
};

TEST_F(Tutorial, ADueTutorialRunsOnceAndShowsItsOwnObjects) {
  EXPECT_TRUE(tut->IsTutorialMode);
  EXPECT_TRUE(tut->IsTutorialStage);
  EXPECT_EQ(save->Tutorial(), 0) << "an interrupted tutorial is not repeated";
  EXPECT_TRUE(backdrop->activeSelf());
  EXPECT_TRUE(onlyTutorial->activeSelf());
  EXPECT_FALSE(onlyNormal->activeSelf());
  EXPECT_EQ(tut->mHigh, 50.f);
}

TEST_F(Tutorial, EachThresholdFreezesTheGameWithItsHintUntilItIsClosed) {
  setStars(2);
  frames(3);
  EXPECT_EQ(e.time().timeScale, 1.f);
  setStars(3);
  frames(1);
  EXPECT_EQ(e.time().timeScale, 0.f) << "frozen in the frame the count reached 3";
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(tut->TutorialToken, 1);
  EXPECT_EQ(sound->count(SoundManager::SE::BUY), 1);
  // The tap guard runs on real time while the game stands still.
  frames(15);
  EXPECT_FALSE(tut->IsCloseTutorialDispObject) << "0.25 s: not yet";
  frames(16);
  EXPECT_TRUE(tut->IsCloseTutorialDispObject);
  tut->NoneActiveTutorialObject();
  e.setTimeScale(1);  // the touch input's part of the closing tap
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(tut->IsTutorialMode);
  // 5 has no panel: its sound and token, no freeze; 6 shows the next hint the frame after.
  setStars(6);
  frames(1);
  EXPECT_EQ(tut->TutorialToken, 2);
  EXPECT_EQ(e.time().timeScale, 1.f);
  EXPECT_EQ(sound->count(SoundManager::SE::BUY), 2);
  frames(1);
  EXPECT_EQ(tut->TutorialToken, 3);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(e.time().timeScale, 0.f);
  // Closing the last hint ends the tutorial and brings the pause button.
  tut->NoneActiveTutorialObject();
  EXPECT_FALSE(tut->IsTutorialMode);
  EXPECT_FALSE(tut->IsTutorialStage);
}

TEST_F(Tutorial, AStarCountPastSeveralThresholdsStillShowsOneHintAtATime) {
  setStars(10);
  frames(5);
  EXPECT_EQ(tut->TutorialToken, 1);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf()) << "the next hint waits for this one to close";
  frames(30);
  tut->NoneActiveTutorialObject();
  e.setTimeScale(1);
  frames(3);
  EXPECT_EQ(tut->TutorialToken, 3);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_FALSE(first->activeSelf());
}

TEST_F(Tutorial, TheGuideFollowsItsPlanetAndMovesOnOnceTheClearHeightPassesIt) {
  EXPECT_EQ(guide->position(), (eng::Vec3{2.5f, 0.5f, 0}));
  mapRoot->setPosition({0, -1, 0});  // the field scrolls
  frames(1);
  EXPECT_EQ(guide->position(), (eng::Vec3{2.5f, -0.5f, 0}));
  chara->gameObject().setPosition({0, 3, 0});
  frames(1);
  EXPECT_EQ(guide->position(), (eng::Vec3{1.f, 45.f, 0})) << "the next target, planet B's world position + offset";
  // A target whose planet is gone stands at its offset taken as a position.
  e.destroy(planetB);
  frames(2);
  EXPECT_EQ(guide->position(), (eng::Vec3{3, 40, 0}));
  chara->gameObject().setPosition({0, 50, 0});
  frames(2);
  EXPECT_FALSE(guide->activeSelf()) << "no targets left";
}

TEST_F(Tutorial, TheStageGeneratorsEndFinishesTheTutorial) {
  tut->FinishTutorial();
  setStars(10);
  frames(3);
  EXPECT_EQ(tut->TutorialToken, 0) << "no more hints";
  EXPECT_EQ(e.time().timeScale, 1.f);
  EXPECT_FALSE(backdrop->activeSelf()) << "the guided run's backdrop goes with it";
}

class NoTutorial : public Tutorial {
 protected:
  void SetUp() override {
    tutorialDue = false;
    Tutorial::SetUp();
  }
};

TEST_F(NoTutorial, AnOrdinaryStartRemovesTheGuidedRunsPlanetsAndGuide) {
  EXPECT_FALSE(tut->IsTutorialMode);
  EXPECT_FALSE(tut->IsTutorialStage);
  EXPECT_EQ(tut->mHigh, 5.f);
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_FALSE(backdrop->activeSelf());
  EXPECT_FALSE(onlyTutorial->activeSelf());
  EXPECT_TRUE(onlyNormal->activeSelf());
  EXPECT_TRUE(e.findAllWithTag("DamageObject").empty());
  setStars(10);
  frames(3);
  EXPECT_EQ(e.time().timeScale, 1.f);
}

// A step left by a run that ended without the interrupted-run save (the process was killed in play: 4), or any
// other value than a saved run waiting for its restart, leaves the title its ordinary objects (the menu buttons).
TEST_F(NoTutorial, OnlyASavedRunWaitingForItsRestartHidesTheOrdinaryObjects) {
  for (int step : {0, 1, 4, 37, -1}) {
    SCOPED_TRACE(step);
    e.store().setInt("ContinueStep", step);
    e.loadScene(0);
    frames(2);
    EXPECT_TRUE(onlyNormal->activeSelf());
    EXPECT_FALSE(onlyTutorial->activeSelf());
  }
}

class ResumedTutorial : public Tutorial {
 protected:
  void Build(eng::Engine& en) override {
    en.store().setInt("ContinueStep", 2);
    en.store().setInt("ContinueClearStageCount", 2);  // a run worth resuming
    en.store().setInt("ContinueLife", 2);
    Tutorial::Build(en);
  }
};

TEST_F(ResumedTutorial, AResumedRunIsNotGuidedAndTheTutorialStaysDue) {
  EXPECT_FALSE(tut->IsTutorialMode);
  EXPECT_FALSE(tut->IsTutorialStage);
  EXPECT_EQ(save->Tutorial(), 1);
  EXPECT_FALSE(onlyTutorial->activeSelf());
  EXPECT_FALSE(onlyNormal->activeSelf()) << "the restart prompt has the screen";
  EXPECT_EQ(tut->mHigh, 5.f) << "the field starts where an unguided run's does: the guided planets are gone";
  setStars(10);
  frames(3);
  EXPECT_EQ(e.time().timeScale, 1.f);
}

}  // namespace
}  // namespace game::test
