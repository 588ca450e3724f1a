// The look-only helpers of the game scene: the game-over caption holds for the wait and gives way to a
// continue, panels pop in to their authored size and alpha, the start bar fades on the first anchor, and the
// stage titles hide while paused.
#include <gtest/gtest.h>

#include "content/build_helpers.h"
#include "content/scenes/juice.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

class Juice : public FieldScene {
 protected:
  void Build(eng::Engine& en) override { content::buildJuice(en); }
  // Frames of 1/60 s until `seconds` of real time have gone by.
  void seconds(float s) { frames(int(s * 60.f + 0.5f)); }
};

TEST_F(Juice, TheGameOverCaptionHoldsForTheWaitAndAContinueHidesItAtOnce) {
  eng::GameObject* caption = e.find("GameOverCaption")->find("Caption");
  ASSERT_NE(caption, nullptr) << "found while active";
  frames(1);
  EXPECT_FALSE(caption->activeSelf()) << "hidden until a game over";
  gs->_GameOverWaitTime = 2.f;
  Life::Count(0);
  EventManager::Send(GameEvent::GameOver);
  seconds(0.5f);
  ASSERT_TRUE(caption->activeSelf());
  EXPECT_GT(caption->getComponent<eng::SpriteRenderer>()->color.a, 0.9f) << "in and fully shown";
  seconds(1.6f);
  EXPECT_FALSE(caption->activeSelf()) << "gone when the wait is over";

  EventManager::Send(GameEvent::GameOver);
  seconds(0.5f);
  ASSERT_TRUE(caption->activeSelf());
  Life::Count(1);  // the continue restored a life
  frames(1);
  EXPECT_FALSE(caption->activeSelf());
}

TEST_F(Juice, APanelPopsInToItsAuthoredScaleAndAlphaEveryTimeItOpens) {
  eng::GameObject* panel = content::node(e, nullptr, "Panel", {0, 0, 0});
  panel->setLocalScale({2, 2, 1});
  auto* pic = content::sprite(*content::node(e, panel, "Pic"), "sprite/white", {1, 1});
  pic->color.a = 0.6f;
  panel->setActive(false);
  panel->addComponent<content::PanelPop>();
  for (int round = 0; round < 2; ++round) {
    panel->setActive(true);
    frames(1);
    EXPECT_LT(panel->localScale().x, 2.f) << "starts smaller";
    EXPECT_LT(pic->color.a, 0.6f) << "and fainter";
    seconds(0.5f);
    EXPECT_FLOAT_EQ(panel->localScale().x, 2.f);
    EXPECT_FLOAT_EQ(panel->localScale().z, 1.f);
    EXPECT_FLOAT_EQ(pic->color.a, 0.6f);
    panel->setActive(false);
    frames(1);
  }
}

// A part that pops by itself (a plate on the result), shown while its panel is still popping in: each pop
// tints its own pictures, so both end at their authored alpha.
TEST_F(Juice, APartWithItsOwnPopShownDuringThePanelsPopEndsWhole) {
  eng::GameObject* panel = content::node(e, nullptr, "Panel", {0, 0, 0});
  auto* card = content::sprite(*content::node(e, panel, "Card"), "sprite/white", {1, 1});
  eng::GameObject* plate = content::node(e, panel, "Plate", {0, 0, -1});
  auto* plateLook = content::sprite(*plate, "sprite/white", {1, 1});
  plateLook->color.a = 0.9f;
  plate->addComponent<content::PanelPop>();
  plate->setActive(false);
  panel->setActive(false);
  panel->addComponent<content::PanelPop>();
  panel->setActive(true);
  frames(3);
  plate->setActive(true);
  for (int f = 0; f < 30; ++f) {
    frames(1);
    EXPECT_LE(plateLook->color.a, 0.9f + 1e-6f);
  }
  EXPECT_FLOAT_EQ(card->color.a, 1.f);
  EXPECT_FLOAT_EQ(plateLook->color.a, 0.9f) << "the plate ends at its own alpha, not faded away";
  EXPECT_FLOAT_EQ(plate->localScale().x, 1.f);
}

TEST_F(Juice, TheStartBarFadesOnTheFirstAnchorAndStageTitlesHideWhilePaused) {
  eng::GameObject* bar = content::node(e, nullptr, "Bar", {0, 0, 0});
  auto* pic = content::sprite(*bar, "sprite/white", {1, 1});
  bar->addComponent<content::FadeOnFirstAnchor>();
  frames(1);
  EventManager::Send(GameEvent::StartSetAnchor);
  seconds(0.4f);
  EXPECT_EQ(pic->color.a, 0.f);
  EXPECT_TRUE(bar->activeSelf()) << "the bar itself is the game's to remove";

  eng::GameObject* title = content::node(e, nullptr, "Title", {0, 0, 0});
  auto* banner = content::sprite(*title, "sprite/white", {1, 1});
  title->addComponent<content::HideWhilePaused>();
  frames(1);
  EXPECT_TRUE(banner->enabled());
  pause->IsPause = true;
  frames(1);
  EXPECT_FALSE(banner->enabled());
  pause->IsPause = false;
  frames(1);
  EXPECT_TRUE(banner->enabled());
}

// The caption belongs to the title: a panel or the restart prompt in the title's place hides it (their dims let
// it show through), the title's return brings it back, and after the first anchor it stays gone.
TEST_F(Juice, TheStartBarShowsOnlyWithTheTitleUntilTheFirstAnchor) {
  for (bool titleAtStart : {true, false}) {
    SCOPED_TRACE(titleAtStart ? "title shown at start" : "restart prompt at start");
    eng::GameObject* title = content::node(e, nullptr, "Title_Menu", {0, 0, 0});
    eng::GameObject* bar = content::node(e, nullptr, "Bar", {0, 0, 0});
    auto* pic = content::sprite(*bar, "sprite/white", {1, 1});
    pic->color.a = 0.8f;
    bar->addComponent<content::FadeOnFirstAnchor>()->showWith = title;
    title->setActive(titleAtStart);
    frames(1);
    EXPECT_FLOAT_EQ(pic->color.a, titleAtStart ? 0.8f : 0.f) << "the first drawn frame is already right";
    title->setActive(true);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(pic->color.a, 0.8f) << "back with the title";
    title->setActive(false);  // a panel took the title's place
    frames(2);
    EXPECT_GT(pic->color.a, 0.f) << "fading, not gone in one frame";
    EXPECT_LT(pic->color.a, 0.8f);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(pic->color.a, 0.f);
    title->setActive(true);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(pic->color.a, 0.8f);
    EventManager::Send(GameEvent::StartSetAnchor);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(pic->color.a, 0.f);
    title->setActive(false);
    title->setActive(true);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(pic->color.a, 0.f) << "after the first anchor it stays gone";
    EXPECT_TRUE(bar->activeSelf()) << "the bar itself is the game's to remove";
    e.destroy(title);
    e.destroy(bar);
    frames(1);
  }
}

}  // namespace
}  // namespace game::test
