// The restart prompt as built for the game scene, frame by frame: shown, its pieces pop in as the menu panels'
// do; after YES the prompt leaves, and the "touch to resume" line, which stands in front of the card, comes in
// only once the card has mostly gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/scenes/scenes.h"
#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/runend/restart_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

class RestartLook : public FieldScene {
 protected:
  void Build(eng::Engine& en) override { content::buildRestart(en); }
};

TEST_F(RestartLook, ThePromptsPiecesComeInInsteadOfStandingThereWhole) {
  eng::GameObject* root = e.find("RestartMenu");
  ASSERT_NE(root, nullptr);
  save->ContinueStep(2);
  root->getComponent<RestartController>()->Init(true);
  for (const char* name : {"RestartBackdrop/RestartCard", "RestartAnnounce", "Restart_Yes_Button", "Restart_No_Button"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(root->find(name), nullptr);
  }
  auto look = [&](const char* name) { return root->find(name)->getComponent<eng::SpriteRenderer>()->color.a; };
  auto scale = [&](const char* name) { return root->find(name)->localScale().x; };
  frames(1);
  for (const char* name : {"RestartBackdrop/RestartCard", "RestartAnnounce", "Restart_Yes_Button", "Restart_No_Button"}) {
    SCOPED_TRACE(name);
    EXPECT_LT(look(name), 0.5f) << "whole in the prompt's first frame";
    EXPECT_LT(scale(name), 0.9f);
  }
  frames(5);
  EXPECT_LT(look("Restart_Yes_Button"), look("RestartBackdrop/RestartCard")) << "the buttons come after the card";
  frames(40);
  for (const char* name : {"RestartBackdrop/RestartCard", "RestartAnnounce", "Restart_Yes_Button", "Restart_No_Button"}) {
    SCOPED_TRACE(name);
    EXPECT_FLOAT_EQ(look(name), 1.f);
    EXPECT_FLOAT_EQ(scale(name), 1.f);
  }
}

TEST_F(RestartLook, TheTouchLineComesInAsThePromptGoesNotOverIt) {
  eng::GameObject* root = e.find("RestartMenu");
  ASSERT_NE(root, nullptr);
  auto* rc = root->getComponent<RestartController>();
  save->ContinueStep(2);
  rc->Init(true);
  frames(30);
  eng::GameObject* touch = root->find("RestartTouchText");
  ASSERT_NE(touch, nullptr);
  auto* touchLook = touch->getComponent<eng::SpriteRenderer>();
  rc->mYesButton->onPointerDown(eng::PointerEvent{});
  bool cardLeft = false;
  for (int f = 1; f <= 40; ++f) {
    frames(1);
    SCOPED_TRACE(f);
    // The card as drawn: its leaving copy, once the prompt is off.
    float card = 0;
    for (const auto& o : e.objects())
      if (o->name() == "RestartBackdrop(Leaving)" && o->activeInHierarchy())
        if (eng::GameObject* c = o->find("RestartCard"))
          card = std::max(card, c->getComponent<eng::SpriteRenderer>()->color.a);
    cardLeft = cardLeft || card > 0;
    const bool touchShown = touch->activeInHierarchy() && touchLook->color.a > 0 && touch->localScale().x > 0;
    if (touchShown) {
      EXPECT_LE(card, 0.5f) << "the touch line shows over a card still this strong";
    }
  }
  EXPECT_TRUE(cardLeft) << "the card leaves on a copy";
  EXPECT_FLOAT_EQ(touchLook->color.a, 1.f) << "the touch line has come in";
}

}  // namespace
}  // namespace game::test
