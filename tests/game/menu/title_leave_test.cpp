// The title as the game scene builds it, leaving at the first play touch: every mark goes with the button it
// belongs to, so nothing of the title is left standing over the play field.
#include <gtest/gtest.h>

#include "content/scenes/scenes.h"
#include "engine/render/sprite_renderer.h"
#include "game/menu/menu_controller.h"
#include "game/menu/tutorial_manager.h"
#include "game/stage/bg_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

class TitleLeave : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    // A total score past a planet level not shown yet: the title's "new" mark is up.
    gs->_PlanetRankUpScore = {10, 20, 30, 40, 50};
    en.store().setString("TotalScore", "15");
    content::registerMenuPrefabs(en);
    en.createObject("BG")->addComponent<BGController>();  // lends the navigation its previous-menu stack
    content::buildTitle(en);
  }
  MenuController* button(const char* name) {
    eng::GameObject* o = e.find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->getComponent<MenuController>() : nullptr;
  }
  float alpha(const char* name) {
    eng::GameObject* o = e.find(name);
    const auto* pic = o ? o->getComponent<eng::SpriteRenderer>() : nullptr;
    return pic ? pic->color.a : -1.f;
  }
};

// The "new" mark goes with the title when a panel opens, and is back with the title's buttons when the panel
// closes: the new planet level has still not been seen.
TEST_F(TitleLeave, TheNewMarkIsBackWhenAPanelClosesToTheTitle) {
  frames(120);
  ASSERT_GT(alpha("Total_ex"), 0.9f);
  button("Hints_Button")->onSelect();
  frames(60);
  ASSERT_FALSE(e.find("Title_Menu")) << "the title made way for the panel";
  button("Hints_Close_Button")->onSelect();
  frames(90);
  ASSERT_NE(e.find("Title_Menu"), nullptr);
  EXPECT_GT(alpha("Total_Button"), 0.9f);
  ASSERT_NE(e.find("Total_ex"), nullptr) << "still marked";
  EXPECT_GT(alpha("Total_ex"), 0.9f) << "and seen";
}

TEST_F(TitleLeave, TheNewMarkLeavesWithTheRecordButton) {
  frames(120);  // popped in
  eng::GameObject* mark = e.find("Total_ex");
  eng::GameObject* button = e.find("Total_Button");
  eng::GameObject* menu = e.find("Title_Menu");
  ASSERT_TRUE(mark && button && menu);
  ASSERT_TRUE(mark->activeInHierarchy());
  const float markY = mark->position().y, buttonY = button->position().y;

  menu->getComponent<MenuController>()->FinishTitle();
  frames(24);  // the buttons' leave (0.45 s) is well under way
  const float buttonMoved = button->position().y - buttonY;
  ASSERT_LT(buttonMoved, -1.f) << "the button slides down and away";
  EXPECT_NEAR(mark->position().y - markY, buttonMoved, 0.05f) << "the mark stays on its button";

  // The buttons, the mark and the touch prompt's finger go off the bottom of the picture (7 units either side of
  // the centre line on a 9:16 screen: 12.44 below the centre), not just lower down over the field.
  frames(20);
  eng::GameObject* hand = e.find("Touch to Swing");
  ASSERT_NE(hand, nullptr);
  const float bottom = -7.f * 16.f / 9.f;
  EXPECT_LT(hand->position().y + 0.85f, bottom) << "the finger's top edge is below the picture";
  EXPECT_LT(button->position().y + 1.43f, bottom) << "the button's top edge";
  EXPECT_LT(mark->position().y + 0.44f, bottom) << "the mark's top edge";
}

// The finger that taps beside the start bar leaves with the title whenever the first touch comes, whatever its tap
// is doing then: started in the middle of a tap, the tap's own moves held it by the bar while the rest had gone.
// The parameter is the start's frame within the tap's one-second cycle.
class TitleLeaveAtTapPhase : public TitleLeave, public ::testing::WithParamInterface<int> {};

TEST_P(TitleLeaveAtTapPhase, TheFingerGoesOffTheBottomWithTheButtons) {
  frames(90 + GetParam());
  eng::GameObject* hand = e.find("Touch to Swing");
  ASSERT_NE(hand, nullptr);
  auto* finger = hand->getComponentInChildren<eng::SpriteRenderer>();
  ASSERT_NE(finger, nullptr);
  e.find("Title_Menu")->getComponent<MenuController>()->FinishTitle();
  frames(44);
  const float bottom = -7.f * 16.f / 9.f;
  EXPECT_LT(finger->gameObject().position().y + 0.85f, bottom) << "the finger's top edge is below the picture";
}

INSTANTIATE_TEST_SUITE_P(Phases, TitleLeaveAtTapPhase, ::testing::Values(0, 6, 12, 18, 24, 30, 36, 42, 48, 54));

// On the guided run's title, its line about the first flight leaves with the title's pieces too: left to the
// title's slow fade, it stood half there under the first hint, which holds the game still.
class GuidedTitleLeave : public TitleLeave {
 protected:
  void Build(eng::Engine& en) override {
    en.store().setInt("Tutorial", 1);
    TitleLeave::Build(en);
    en.createObject("TutorialHost")->addComponent<TutorialManager>();
    content::buildTutorial(en);
  }
};

TEST_F(GuidedTitleLeave, TheFirstFlightLineGoesOffTheBottomWithTheButtons) {
  frames(120);
  eng::GameObject* banner = e.find("Title_Menu")->find("TutorialBanner");
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->activeInHierarchy()) << "the guided run's title shows it";
  e.find("Title_Menu")->getComponent<MenuController>()->FinishTitle();
  frames(30);  // half the title's fade
  const float bottom = -7.f * 16.f / 9.f;
  EXPECT_LT(banner->position().y + 1.3f, bottom) << "the line's top edge is below the picture";
}

}  // namespace
}  // namespace game::test
