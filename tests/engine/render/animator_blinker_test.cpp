// Animator states, triggers and bools driving a sprite; blinking renderers.
#include <gtest/gtest.h>

#include "engine/render/animator.h"
#include "engine/render/blinker.h"
#include "engine/render/line_renderer.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

// Character whose Animator sits on the parent while the SpriteRenderer is on a child. Idle, Jump
// and Fall have one frame of one colour each, so the middle of the picture tells the state.
class AnimatorTest : public RenderScene {
 protected:
  void SetUp() override {
    RenderScene::SetUp();
    body = object("Princess", {0, 0, 0});
    spriteObj = engine.createObject("Sprite", body);  // the animator drives a child's sprite
    sr = spriteObj->addComponent<SpriteRenderer>("tex/white");
    anim = body->addComponent<Animator>();
    anim->addState({.name = "Idle", .frames = {"tex/red"}});
    anim->addState({.name = "Jump", .frames = {"tex/green"}});
    anim->addState({.name = "Fall", .frames = {"tex/blue"}});
    anim->addState({.name = "Walk", .frames = {"tex/red", "tex/green", "tex/blue"}, .frameRate = 10});
    // Two frames at 10 per second last 0.2 s, which is 12 engine frames at 60 per second; then it
    // moves on to Idle.
    anim->addState(
        {.name = "Hit", .frames = {"tex/white", "tex/blue"}, .frameRate = 10, .loop = false, .next = "Idle"});
    anim->defaultState = "Idle";
  }
  GameObject* body = nullptr;
  GameObject* spriteObj = nullptr;
  SpriteRenderer* sr = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerSwitchesTheSpriteOnScreen) {
  anim->addTrigger("Jump", "Jump");
  frames();
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_TRUE(near(at({0, 0}), kRed));
  anim->setTrigger("Jump");
  // Checked before another frame runs: setTrigger changes the state and the sprite at once, and
  // only the screen waits for a frame.
  EXPECT_EQ(anim->currentState(), "Jump");
  EXPECT_EQ(sr->sprite, "tex/green");
  frames();
  EXPECT_TRUE(near(at({0, 0}), kGreen));
}

TEST_F(AnimatorTest, TriggerWaitsForItsSourceStateAndIsUsedOnce) {
  // Trigger name, target state, source state: Land leads to Idle, but only out of Fall.
  anim->addTrigger("Land", "Idle", "Fall");
  anim->addTrigger("Jump", "Jump", "Idle");
  frames();
  anim->setTrigger("Land");  // not from Idle: stays set
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->play("Fall");
  EXPECT_EQ(anim->currentState(), "Idle");  // the waiting trigger fired on entering Fall
  anim->play("Fall");
  frames(3);
  EXPECT_EQ(anim->currentState(), "Fall");  // used up
  anim->setTrigger("Jump");
  EXPECT_EQ(anim->currentState(), "Fall");
  // Jump is still set and waiting for Idle; without the reset, playing Idle would go straight on
  // to Jump.
  anim->resetTrigger("Jump");
  anim->play("Idle");
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, BoolTransitions) {
  anim->addBoolTransition("Jump", "falling", true, "Fall");
  // An empty source matches any state, which is why walking leads out of Fall further down.
  anim->addBoolTransition("", "walking", true, "Walk");
  anim->addBoolTransition("Walk", "walking", false, "Idle");
  frames();
  anim->setBool("falling", true);  // only from Jump
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->play("Jump");  // the bool already holds: on to Fall
  EXPECT_EQ(anim->currentState(), "Fall");
  EXPECT_EQ(sr->sprite, "tex/blue");
  anim->setBool("walking", true);
  EXPECT_EQ(anim->currentState(), "Walk");
  EXPECT_TRUE(anim->getBool("walking"));
  anim->setBool("walking", false);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_FALSE(anim->getBool("never set"));
}

TEST_F(AnimatorTest, FramesAdvanceAtTheFrameRate) {
  frames();
  anim->play("Walk");
  const struct {
    int frames;
    const char* sprite;
  } steps[] = {{5, "tex/red"}, {6, "tex/green"}, {6, "tex/blue"}, {6, "tex/red"}};  // 10 per second, looping
  // Totals are 5, 11, 17 and 23 frames, each one short of a change at 6, 12, 18 or 24, which keeps
  // rounding of the summed time away from the edges. At 23 frames, 0.383 s, Walk has wrapped at
  // 0.3 s and shows red again.
  for (auto s : steps) {
    frames(s.frames);
    EXPECT_EQ(sr->sprite, s.sprite) << "after " << anim->stateTime() << " s";
  }
  EXPECT_TRUE(near(at({0, 0}), kRed));
  EXPECT_FALSE(anim->isFinished());
}

TEST_F(AnimatorTest, OneShotStateMovesOnToItsNext) {
  frames();
  anim->play("Hit");
  // 7 frames are 0.117 s, inside the second picture; 14 are 0.233 s, past the end at 0.2 s.
  frames(7);
  EXPECT_EQ(anim->currentState(), "Hit");
  EXPECT_EQ(sr->sprite, "tex/blue");
  frames(7);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(sr->sprite, "tex/red");
  EXPECT_FALSE(anim->play("NoSuchState"));
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, PlayingTheCurrentStateDoesNotRestartUnlessAsked) {
  frames();
  anim->play("Walk");
  frames(12);
  const float t = anim->stateTime();
  anim->play("Walk");
  // Compared exactly, since a play that does nothing must not touch the time at all.
  EXPECT_EQ(anim->stateTime(), t);
  anim->play("Walk", true);
  EXPECT_EQ(anim->stateTime(), 0.f);
  EXPECT_EQ(sr->sprite, "tex/red");
}

TEST_F(AnimatorTest, CopiesDriveTheirOwnSprite) {
  GameObject* tpl = engine.createTemplate("Character");
  GameObject* tplSprite = engine.createObject("Sprite", tpl);
  auto* tplSr = tplSprite->addComponent<SpriteRenderer>("tex/white");
  auto* a = tpl->addComponent<Animator>();
  a->addState({.name = "Idle", .frames = {"tex/red"}});
  a->addState({.name = "Jump", .frames = {"tex/green"}});
  a->addTrigger("Jump", "Jump");
  a->play("Idle");  // resolves the template's own sprite
  GameObject* copy = engine.instantiate(*tpl, Vec3{1.5f, 0, 0});
  frames();
  copy->getComponent<Animator>()->setTrigger("Jump");
  frames();
  EXPECT_EQ(copy->find("Sprite")->getComponent<SpriteRenderer>()->sprite, "tex/green");
  // Red shows that the copy did not go on driving the sprite the template's animator had already
  // found.
  EXPECT_EQ(tplSr->sprite, "tex/red");
  EXPECT_TRUE(near(at({1.5f, 0}), kGreen));
}

using BlinkTest = RenderScene;

TEST_F(BlinkTest, HidesAndShowsEveryIntervalThenStaysShown) {
  GameObject* o = object("Princess", {0, 0, 0});
  o->addComponent<SpriteRenderer>("tex/red");
  GameObject* rope = engine.createObject("Rope", o);
  auto* line = rope->addComponent<LineRenderer>();
  line->setPositions({{-2, 1, 0}, {2, 1, 0}});
  line->startWidth = line->endWidth = 0.3f;
  auto* blink = o->addComponent<Blinker>();
  frames();
  blink->blink(1.0f, 0.25f);
  std::string seen;
  // 72 frames are 1.2 s, a little past the blinking. Every sixth one is sampled, after 4, 10, 16
  // frames and so on, clear of the changes at 15, 30 and 45. Samples 4 and 10 are hidden, 16, 22
  // and 28 shown, 34 and 40 hidden, the other five shown.
  for (int f = 0; f < 72; ++f) {
    frames();
    if (f % 6 == 3) seen += near(at({0, 0}), kRed) ? 'o' : '.';
    if (f == 3) {
      EXPECT_TRUE(near(at({1, 1}), kGrey));  // children blink too
    }
  }
  // Half periods of 0.25 s (15 frames), hidden first, for one second; then shown for good.
  EXPECT_EQ(seen, "..ooo..ooooo");
  EXPECT_FALSE(blink->isBlinking());
  EXPECT_TRUE(near(at({1, 1}), kWhite));

  blink->blink(-1);  // until stopped
  frames(100);
  EXPECT_TRUE(blink->isBlinking());
  // May come in a hidden phase, so it has to bring the renderers back, not just end the timing.
  blink->stop();
  frames();
  EXPECT_TRUE(near(at({0, 0}), kRed));
}

}  // namespace
}  // namespace eng::test
