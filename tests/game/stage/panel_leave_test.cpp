// Panels that leave: the panel itself is off at once (what the rules read), a look-only copy of what it showed
// shrinks and fades on real time, and a panel reopened during its leave shows in full with no copy over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/build_helpers.h"
#include "content/scenes/juice.h"
#include "content/scenes/panel_leave.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/runend/continue_controller.h"
#include "game/runend/pause_manager.h"
#include "game/runend/tips_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

class Leave : public FieldScene {
 protected:
  void seconds(float s) { frames(int(s * 60.f + 0.5f)); }

  // A panel under a moved parent, with a shown picture, a hidden one and one switched off.
  void makePanel() {
    holder = content::node(e, nullptr, "Holder", {3, 4, -1});
    panel = content::node(e, holder, "Panel", {1, 0, 0});
    panel->setLocalScale({2, 2, 1});
    card = content::sprite(*content::node(e, panel, "Card", {0.5f, 0, 0}), "sprite/white", {1, 1});
    card->color.a = 0.6f;
    eng::GameObject* off = content::node(e, panel, "Off");
    content::sprite(*off, "sprite/white", {1, 1});
    off->setActive(false);
    content::sprite(*content::node(e, panel, "Disabled"), "sprite/white", {1, 1})->setEnabled(false);
    leave = panel->addComponent<content::PanelLeave>();
    frames(1);
  }
  std::vector<eng::SpriteRenderer*> copyPictures() const {
    eng::GameObject* c = leave->leaving();
    return c ? c->getComponentsInChildren<eng::SpriteRenderer>() : std::vector<eng::SpriteRenderer*>{};
  }

  eng::GameObject* holder = nullptr;
  eng::GameObject* panel = nullptr;
  eng::SpriteRenderer* card = nullptr;
  content::PanelLeave* leave = nullptr;
};

TEST_F(Leave, TheCopyStandsWhereThePanelWasThenShrinksFadesAndGoes) {
  makePanel();
  const eng::Vec3 cardAt = card->gameObject().position();
  panel->setActive(false);
  EXPECT_FALSE(panel->activeInHierarchy()) << "the panel is off at once";
  std::vector<eng::SpriteRenderer*> pics = copyPictures();
  ASSERT_EQ(pics.size(), 1u) << "only what was shown is copied";
  EXPECT_EQ(pics[0]->sprite, "sprite/white");
  EXPECT_FLOAT_EQ(pics[0]->color.a, 0.6f) << "no one-frame gap: the copy starts as the panel looked";
  const eng::Vec3 at = pics[0]->gameObject().position();
  EXPECT_NEAR(at.x, cardAt.x, 1e-4f);
  EXPECT_NEAR(at.y, cardAt.y, 1e-4f);
  EXPECT_NEAR(at.z, cardAt.z, 1e-4f);
  EXPECT_NEAR(pics[0]->gameObject().lossyScale().x, 2.f, 1e-4f);
  EXPECT_EQ(pics[0]->gameObject().getComponent<eng::Collider2D>(), nullptr) << "the copy takes no touches";

  e.setTimeScale(0);  // paused or at the run's end: the leave runs on real time
  seconds(0.1f);
  pics = copyPictures();
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_LT(pics[0]->color.a, 0.6f);
  EXPECT_LT(pics[0]->gameObject().lossyScale().x, 2.f) << "shrinking about the panel's centre";
  const float dx = pics[0]->gameObject().position().x - (holder->position().x + 1.f);
  EXPECT_GT(dx, 0.f);
  EXPECT_LT(dx, 1.f);
  seconds(0.3f);
  EXPECT_EQ(leave->leaving(), nullptr) << "gone once the leave is over";
  EXPECT_EQ(e.find("Panel(Leaving)"), nullptr);
}

// A panel removed by destroying it (a menu copy going back to the result) leaves like one switched off, when it
// asks to; by default a destroyed panel just goes.
TEST_F(Leave, ADestroyedPanelLeavesOnlyWhenItAsks) {
  for (bool asks : {true, false}) {
    SCOPED_TRACE(asks);
    makePanel();
    leave->whenDestroyed = asks;
    eng::Ref<eng::GameObject> destroyed;
    destroyed.reset(panel);
    e.destroy(panel);
    frames(1);
    EXPECT_EQ(destroyed.get(), nullptr) << "the panel itself is gone";
    eng::GameObject* copy = e.find("Panel(Leaving)");
    ASSERT_EQ(copy != nullptr, asks);
    if (!asks) continue;
    const auto pics = copy->getComponentsInChildren<eng::SpriteRenderer>();
    ASSERT_EQ(pics.size(), 1u) << "only what was shown is copied";
    EXPECT_FLOAT_EQ(pics[0]->color.a, 0.6f) << "it starts as the panel looked";
    frames(3);
    EXPECT_GT(pics[0]->color.a, 0.f);
    EXPECT_LT(pics[0]->color.a, 0.6f) << "fading";
    seconds(0.3f);
    EXPECT_EQ(e.find("Panel(Leaving)"), nullptr);
  }
}

TEST_F(Leave, APanelReopenedDuringItsLeaveShowsInFullWithNoCopy) {
  makePanel();
  panel->setActive(false);
  frames(3);
  ASSERT_NE(leave->leaving(), nullptr);
  panel->setActive(true);
  EXPECT_EQ(leave->leaving(), nullptr);
  frames(1);
  EXPECT_EQ(e.find("Panel(Leaving)"), nullptr) << "the old copy is removed, not left fading over the panel";
  EXPECT_FLOAT_EQ(card->color.a, 0.6f) << "the panel's own pictures are untouched";
  EXPECT_TRUE(card->gameObject().activeInHierarchy());

  // Closed, reopened and closed again in one frame: one copy only.
  panel->setActive(false);
  panel->setActive(true);
  panel->setActive(false);
  frames(1);
  int copies = 0;
  for (auto& o : e.objects())
    if (o->name() == "Panel(Leaving)" && !o->isDestroying() && o->activeInHierarchy()) ++copies;
  EXPECT_EQ(copies, 1);
}

TEST_F(Leave, APanelThatPopsInAndLeavesReopensAtItsAuthoredLook) {
  makePanel();
  panel->addComponent<content::PanelPop>();
  for (int round = 0; round < 2; ++round) {
    panel->setActive(false);
    seconds(0.05f);
    panel->setActive(true);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(panel->localScale().x, 2.f) << "round " << round;
    EXPECT_FLOAT_EQ(card->color.a, 0.6f) << "round " << round;
    EXPECT_EQ(leave->leaving(), nullptr);
  }
}

// A part that leaves by itself (a row of buttons) switched off with its panel: the panel's copy shows it, once;
// switched off alone, it leaves on its own copy.
TEST_F(Leave, APartThatLeavesByItselfIsCopiedOnceWithItsPanel) {
  makePanel();
  eng::GameObject* row = content::node(e, panel, "Row", {0, -1, 0});
  content::sprite(*row, "row", {1, 1});
  row->addComponent<content::PanelLeave>();
  frames(1);
  auto leavingCopies = [this] {
    std::vector<std::string> pictures;
    for (auto& o : e.objects())
      if (o->name().find("(Leaving)") != std::string::npos && !o->isDestroying() && o->activeInHierarchy())
        for (eng::SpriteRenderer* r : o->getComponentsInChildren<eng::SpriteRenderer>()) pictures.push_back(r->sprite);
    std::sort(pictures.begin(), pictures.end());
    return pictures;
  };
  panel->setActive(false);
  EXPECT_EQ(leavingCopies(), (std::vector<std::string>{"row", "sprite/white"}));
  seconds(0.5f);
  panel->setActive(true);
  frames(1);
  row->setActive(false);
  EXPECT_EQ(leavingCopies(), (std::vector<std::string>{"row"}));
}

TEST_F(Leave, NothingLeavesWhenThePanelShowedNothingWasNeverDrawnOrIsDestroyed) {
  makePanel();
  card->color.a = 0;
  panel->setActive(false);
  EXPECT_EQ(leave->leaving(), nullptr) << "a faded-out panel has nothing to show leaving";
  card->color.a = 1;
  panel->setActive(true);
  panel->setActive(false);
  EXPECT_EQ(leave->leaving(), nullptr) << "on and off in one frame (hidden while built): never drawn, no leave";
  panel->setActive(true);
  frames(1);
  e.destroy(holder);
  frames(2);
  EXPECT_EQ(e.find("Panel(Leaving)"), nullptr);
  for (auto& o : e.objects()) EXPECT_EQ(o->name().find("(Leaving)"), std::string::npos);
}

// A scene replaced while a panel that leaves when destroyed is up (PLAY AGAIN on the result): the panel goes with
// its scene, and no copy of it may turn up over the next one.
TEST_F(Leave, APanelGoneWithItsSceneLeavesNothingInTheNextScene) {
  makePanel();
  leave->whenDestroyed = true;
  e.loadScene(0);
  frames(2);
  for (auto& o : e.objects()) EXPECT_EQ(o->name().find("(Leaving)"), std::string::npos) << o->name();
  ASSERT_NE(e.find("GameSystem"), nullptr) << "the scene was built again";
}

// The count-down's last digit covers what lies under the (translucent) pause card; it must leave with the panel
// rather than vanish the frame the leave starts, which uncovered the field there at once.
TEST_F(Leave, ThePausePanelLeavesWithItsLastCountDownDigit) {
  eng::GameObject* menu = content::node(e, nullptr, "PauseMenu", {0, 0, 0});
  content::sprite(*content::node(e, menu, "Card"), "sprite/white", {4, 4})->color.a = 0.8f;
  eng::GameObject* digit = content::node(e, menu, "CountDown", {0, -1, -0.5f});
  pause->TimerNumSprite = content::sprite(*digit, "digit3", {1, 1});
  pause->SpriteNum = {"", "digit1", "digit2", "digit3"};
  pause->MenuObject = menu;
  auto* menuLeave = menu->addComponent<content::PanelLeave>();
  frames(1);
  pause->OnClick();  // paused
  frames(2);
  pause->OnClick();  // the count-down from 3
  ASSERT_TRUE(digit->activeInHierarchy());
  for (int f = 0; f < 300 && pause->IsPause; ++f) frames(1);
  ASSERT_FALSE(pause->IsPause) << "play resumed";
  ASSERT_FALSE(menu->activeSelf());
  eng::GameObject* copy = menuLeave->leaving();
  ASSERT_NE(copy, nullptr);
  std::vector<std::string> pictures;
  for (eng::SpriteRenderer* r : copy->getComponentsInChildren<eng::SpriteRenderer>()) pictures.push_back(r->sprite);
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), "digit1"), pictures.end())
      << "the digit 1 that showed fades with the card; copied: " << ::testing::PrintToString(pictures);
}

// NO THANKS closes the tip and the buttons inside the offer as well as the offer itself; the leave still shows
// the offer as it stood, not an empty frame.
TEST_F(Leave, TheContinueOfferLeavesWithItsTipAndButtons) {
  eng::GameObject* offer = content::node(e, nullptr, "TipsObject", {0, 0, 0});
  eng::GameObject* tip = content::node(e, offer, "Tips_0", {0, 3, 0});
  content::sprite(*tip, "tip", {4, 1});
  eng::GameObject* menu = content::node(e, offer, "ContinueMenu", {0, 0, 0});
  content::sprite(*menu, "card", {6, 8});
  eng::GameObject* next = content::node(e, menu, "Next_button", {0, -3, 0});
  content::sprite(*next, "next", {3, 1});
  auto* cc = menu->addComponent<ContinueController>();
  auto* tips = content::node(e, nullptr, "Tips")->addComponent<TipsController>();
  tips->mTipsPanel = offer;
  tips->TipsObject.emplace_back(tip);
  tips->mContinueController = cc;
  auto* offerLeave = offer->addComponent<content::PanelLeave>();
  Life::SetUpLife(0);
  life->Set(0);
  gs->_ContinueNeedCoinList = {20};
  coins->Set(50, gs->MaxCoin());
  frames(1);
  tips->BoostDispTips();
  ASSERT_TRUE(tips->CanContinue());
  tips->startTask(tips->startDispTips());
  frames(30);
  ASSERT_TRUE(menu->activeInHierarchy());
  cc->ClickUpdate(next);
  frames(1);
  ASSERT_FALSE(offer->activeSelf()) << "closed on the frame after the answer";
  eng::GameObject* copy = offerLeave->leaving();
  ASSERT_NE(copy, nullptr) << "something leaves";
  std::vector<std::string> pictures;
  for (eng::SpriteRenderer* r : copy->getComponentsInChildren<eng::SpriteRenderer>()) pictures.push_back(r->sprite);
  std::sort(pictures.begin(), pictures.end());
  EXPECT_EQ(pictures, (std::vector<std::string>{"card", "next", "tip"}));
}

}  // namespace
}  // namespace game::test
