// Pause: the frozen game, the real-time count-down, the music volume and the continue count-down.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/runend/button_pause.h"
#include "game/stage/meteor_object.h"
#include "game/stage/penalty_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

// Exercises pausing and counting back in on a small hand-made HUD, wired into the pause controller
// that the field scene provides. Build runs inside the base SetUp and fills the pointers the tests
// use, so nothing may touch them before that call returns. The tests press a button or call the
// controller, step whole frames, then read back the flag, the digit, the time scale and the music
// volume. Sixty frames make one second, and the frame counts below are chosen around that.
class Pausing : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    eng::GameObject* hud = en.createObject("Hud");
    button = en.createObject("PauseButton", hud);
    button->addComponent<ButtonPause>()->GameSpeed = 0.3f;
    menu = en.createObject("Menu", hud);
    resume = en.createObject("Resume", menu);
    resume->addComponent<ButtonPause>();
    panel = en.createObject("Panel", menu);
    eng::GameObject* digit = en.createObject("Digit", menu);
    pause->ButtonObject = button;
    pause->MenuObject = menu;
    pause->MenuButtonObject = resume;
    pause->MenuBg = panel;
    pause->TimerNumSprite = digit->addComponent<eng::SpriteRenderer>();
    // Indexed by the number left to count, not by order of display: num 3 shows "three".
    pause->SpriteNum = {"", "one", "two", "three"};
    penalty = en.createObject("Penalty")->addComponent<PenaltyController>();
  }
  void SetUp() override {
    FieldScene::SetUp();
    button->setActive(true);  // shown as when play has begun
  }
  // Reads the digit's own switch, so a digit that is switched off counts as empty whatever picture
  // it still holds.
  std::string digit() const {
    eng::SpriteRenderer* t = pause->TimerNumSprite.get();
    return t->gameObject().activeSelf() ? t->sprite : "";
  }
  eng::GameObject* button = nullptr;
  eng::GameObject* menu = nullptr;
  eng::GameObject* resume = nullptr;
  eng::GameObject* panel = nullptr;
  PenaltyController* penalty = nullptr;
};

TEST_F(Pausing, CreationHidesTheOverlay) {
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(digit(), "");
  EXPECT_FALSE(pause->IsPause);
}

TEST_F(Pausing, APauseFreezesTheGameAndTheCountDownRunsInRealTime) {
  eng::GameObject* m = spawn("prefab/common/MeteorObject", {}, mapRoot);
  auto* meteor = m->getComponent<MeteorObject>();
  meteor->Initialize();
  frames(2);
  sound->volume = 0.8f;
  button->getComponent<ButtonPause>()->onClick();
  EXPECT_TRUE(pause->IsPause);
  EXPECT_EQ(e.time().timeScale, 0.f);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(resume->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FLOAT_EQ(sound->volume, 0.22f);
  EXPECT_FLOAT_EQ(gs->MapRootMoveSpeed(), 0.3f);
  EXPECT_EQ(sound->count(SoundManager::SE::DECISION01), 1);

  // Taken after the pause click, so a difference later can only come from frames that ran while
  // paused.
  const eng::Vec3 at = m->position();
  const float left = meteor->mLimitTime;
  frames(120);  // two seconds of real time with the game standing still
  EXPECT_EQ(m->position(), at);
  EXPECT_EQ(meteor->mLimitTime, left);
  EXPECT_EQ(digit(), "");

  resume->getComponent<ButtonPause>()->onClick();
  EXPECT_FALSE(resume->activeSelf());
  EXPECT_EQ(digit(), "three");
  // Each digit stays a little over one second (PauseCountSpeed 0); play resumes after about three.
  int shownThree = 0, shownTwo = 0, shownOne = 0, resumedAt = 0;
  // Stops at the first unpaused frame. If play does not resume within 240 frames, resumedAt stays
  // 0 and fails the lower bound of 180 below.
  for (int f = 1; f <= 240 && !resumedAt; ++f) {
    frames(1);
    const std::string d = digit();
    shownThree += d == "three";
    shownTwo += d == "two";
    shownOne += d == "one";
    if (!pause->IsPause) resumedAt = f;
    // Holds in both directions: the meteor stands still while paused and has already moved in the
    // very frame that clears IsPause.
    EXPECT_EQ(m->position() == at, pause->IsPause) << f;
  }
  EXPECT_GE(shownTwo, 60);
  EXPECT_LE(shownTwo, 62);
  EXPECT_GE(shownOne, 60);
  EXPECT_LE(shownOne, 62);
  // Three digits of 60 to 62 frames each give 180 to 186.
  EXPECT_GE(resumedAt, 180);
  EXPECT_LE(resumedAt, 186);
  EXPECT_GE(shownThree, 59);
  EXPECT_EQ(e.time().timeScale, 1.f);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(button->activeSelf());
  EXPECT_FLOAT_EQ(sound->volume, 0.8f);
}

// A pause lowers playing music to 0.22, which would make silent music audible; a volume of 0 has
// to survive both the pause and the resume.
TEST_F(Pausing, MusicThatWasOffStaysOff) {
  sound->volume = 0;
  pause->OnClick();
  EXPECT_EQ(sound->volume, 0.f);
  pause->OnClick();
  frames(200);
  EXPECT_FALSE(pause->IsPause);
  EXPECT_EQ(sound->volume, 0.f);
}

TEST_F(Pausing, PressingAgainDuringTheCountDownStartsItFromThree) {
  pause->OnClick();
  pause->OnClick();
  // Frame 100 lies inside the second digit, which runs from about frame 60 to 122.
  frames(100);
  EXPECT_EQ(digit(), "two");
  pause->OnClick();
  EXPECT_EQ(digit(), "three");
  EXPECT_EQ(pause->num, 3);
  // 250 frames after the first count began, which would have ended by 186; still being paused
  // shows that the press started a full new count. The 40 frames after it make 190, past the new
  // count's end.
  frames(150);
  EXPECT_TRUE(pause->IsPause);
  frames(40);
  EXPECT_FALSE(pause->IsPause);
}

// Unlike a pause, this count leaves the time scale at 1 and shows the menu without its panel and
// resume button.
TEST_F(Pausing, TheContinueCountDownKeepsTimeRunningAndClearsThePenaltysGameOver) {
  EventManager::Send(GameEvent::GameOver);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(penalty->IsGameOver);
  pause->StartContinue();
  EXPECT_TRUE(pause->IsPause);
  EXPECT_TRUE(pause->IsContinue);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(resume->activeSelf());
  EXPECT_EQ(e.time().timeScale, 1.f);
  EXPECT_EQ(digit(), "three");
  frames(190);
  EXPECT_FALSE(pause->IsPause);
  EXPECT_FALSE(pause->IsContinue);
  EXPECT_FALSE(penalty->IsGameOver);
  EXPECT_TRUE(button->activeSelf());
}

TEST_F(Pausing, ShowButtonPopsTheButtonInOnlyWhenHidden) {
  button->setActive(false);
  pause->ShowButton();
  EXPECT_TRUE(button->activeSelf());
  EXPECT_NEAR(button->localScale().x, 0.01f, 1e-4f);
  frames(12);
  EXPECT_NEAR(button->localScale().x, 2.f, 1e-4f);
  EXPECT_NEAR(button->localScale().y, 2.f, 1e-4f);
  // A marker size: a second pop-in would set the scale back to 0.01, so an unchanged 1 shows that
  // the call did nothing.
  button->setLocalScale({1, 1, 1});
  pause->ShowButton();  // already shown: nothing
  EXPECT_EQ(button->localScale().x, 1.f);
}

}  // namespace
}  // namespace game::test
