// The hints strip (arrows, drags, snapping, the ends) and the options panel's switches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/menu/hints_controller.h"
#include "game/menu/option_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Type = HintsController::ButtonType;

// Builds a hints strip and an options panel by hand and checks how their controllers answer taps,
// drags and stored settings. A scroll moves on with the engine's frames while mIsMove is set, so
// the hints tests let it settle before the next gesture. The options tests call ClickUpdate
// directly and compare the save, the sound volume and the sprites.
class Hints : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    eng::GameObject* strip = en.createObject("Strip");
    // The pages start inactive, so the first test also proves that the controller switches them
    // on.
    for (int i = 1; i <= 8; ++i) en.createObject("Hints_0" + std::to_string(i), strip)->setActive(false);
    // The inner call runs first: Stud_Button goes under the strip, OnButton under that, and the
    // eight dots under OnButton.
    eng::GameObject* on = en.createObject("OnButton", en.createObject("Stud_Button", strip));
    for (int i = 1; i <= 8; ++i) en.createObject("StudOn0" + std::to_string(i), on);
    for (const char* a : {"Left", "Right"}) {
      eng::GameObject* arrow = en.createObject(a, strip);
      arrow->addComponent<eng::SpriteRenderer>();
      arrow->addComponent<eng::BoxCollider>();
    }
    // The controller comes last, when the pages, dots and arrows it works with already exist.
    hints = strip->addComponent<HintsController>();
  }
  float pageX(int page) const { return hints->mHintsObject[size_t(page - 1)]->localPosition().x; }
  bool arrowOn(const char* name) const {
    eng::GameObject* a = hints->gameObject().find(name);
    return a->getComponent<eng::SpriteRenderer>()->enabled() && a->getComponent<eng::BoxCollider>()->enabled();
  }
  // Gives the lit dot's number from 1 to 8, 0 when none is lit and -1 when several are, so a
  // comparison with one page number also rules out a second dot.
  int litDot() const {
    int lit = 0;
    for (int i = 0; i < 8; ++i)
      if (hints->mHintsOnObject[size_t(i)]->activeSelf()) lit = lit ? -1 : i + 1;
    return lit;
  }
  // Drags the strip by dx world units in one step and lets go; returns the scroll steps taken.
  std::vector<float> dragAndRelease(float dx) {
    eng::PointerEvent ev;
    ev.world = {1, 0, 0};
    hints->onPointerDown(ev);
    ev.world.x += dx;
    hints->onPointerDrag(ev);
    std::vector<float> steps;
    // Read after the drag and before the release, so the drag's own movement is not among the
    // steps, while a step taken inside onPointerUp is.
    float last = pageX(1);
    hints->onPointerUp(ev);
    // The bound of 30 frames ends the loop even if the scroll never stops.
    for (int i = 0; i < 30 && hints->mIsMove; ++i) {
      if (pageX(1) != last) steps.push_back(std::fabs(pageX(1) - last));
      last = pageX(1);
      e.frame();
    }
    // The frame that ends the scroll can also move the strip, and the loop exits before recording
    // it; the last step is added here.
    if (pageX(1) != last) steps.push_back(std::fabs(pageX(1) - last));
    return steps;
  }
  void settle() {
    for (int i = 0; i < 30 && hints->mIsMove; ++i) e.frame();
  }
  HintsController* hints = nullptr;
};

TEST_F(Hints, ThePagesLineUpFourteenApartOnPageOneWithoutALeftArrow) {
  for (int i = 1; i <= 8; ++i) {
    // Page 1 sits at 0, page 2 at 14 and page 8 at 98; a page is in view when its x is 0.
    EXPECT_EQ(hints->mHintsObject[size_t(i - 1)]->localPosition(), (eng::Vec3{14.f * float(i - 1), -1, 0}));
    EXPECT_TRUE(hints->mHintsObject[size_t(i - 1)]->activeSelf());
  }
  EXPECT_FALSE(arrowOn("Left"));
  EXPECT_TRUE(arrowOn("Right"));
  EXPECT_EQ(litDot(), 1);
}

TEST_F(Hints, AnArrowScrollsOnePageInSevenStepsAndIgnoresTapsMeanwhile) {
  hints->MouseDown(Type::RIGHT);
  hints->MouseDown(Type::RIGHT);  // ignored: a scroll is running
  settle();
  EXPECT_EQ(hints->mNowPage, 2);
  EXPECT_FLOAT_EQ(pageX(2), 0.f);
  EXPECT_TRUE(arrowOn("Left"));
  EXPECT_EQ(litDot(), 2);
  // Six more taps from page 2 reach page 8, each one settled first because a tap during a scroll
  // is dropped.
  for (int i = 0; i < 6; ++i) {
    hints->MouseDown(Type::RIGHT);
    settle();
  }
  EXPECT_EQ(hints->mNowPage, 8);
  EXPECT_FALSE(arrowOn("Right")) << "nothing past the last page";
  EXPECT_NEAR(pageX(8), 0.f, 1e-4f);
}

// Both drags go the same way, and only their length decides: 5 units turn the page, 1.5 do not.
// The steps can be compared exactly because whole units have exact float values.
TEST_F(Hints, AReleaseSnapsOnOrBackByHowFarThePageWasDragged) {
  hints->MouseDown(Type::RIGHT);
  settle();
  hints->MouseDown(Type::RIGHT);
  settle();
  ASSERT_EQ(hints->mNowPage, 3);
  // Page 3 dragged to -5: on to page 4, the remaining 9 in steps of 2, 2, 2, 2, 1.
  EXPECT_EQ(dragAndRelease(-5.f), (std::vector<float>{2, 2, 2, 2, 1}));
  EXPECT_EQ(hints->mNowPage, 4);
  EXPECT_NEAR(pageX(4), 0.f, 1e-4f);
  // Page 4 dragged to -1.5: back in one step.
  EXPECT_EQ(dragAndRelease(-1.5f).size(), 1u);
  EXPECT_EQ(hints->mNowPage, 4);
  EXPECT_NEAR(pageX(4), 0.f, 1e-4f);
}

// The 5 units that turn a page in the test above lead nowhere here, since no page lies before the
// first.
TEST_F(Hints, PageOneDraggedRightSnapsBack) {
  dragAndRelease(5.f);
  EXPECT_EQ(hints->mNowPage, 1);
  EXPECT_NEAR(pageX(1), 0.f, 1e-4f);
}

TEST_F(Hints, TheStripStopsFollowingAfterThirteenAndAHalfUnits) {
  eng::PointerEvent ev;
  ev.world = {6, 0, 0};
  hints->onPointerDown(ev);
  // The pointer asks for 20 units in ten moves. Six moves bring page 1 to -12, still under 13.5,
  // the seventh to -14, and the last three are ignored. Page 2 then already stands at 0.
  for (int i = 0; i < 10; ++i) {
    ev.world.x -= 2;
    hints->onPointerDrag(ev);
  }
  EXPECT_NEAR(pageX(1), -14.f, 1e-4f) << "the step that crossed 13.5 still moved, the rest did not";
  hints->onPointerUp(ev);
  settle();
  EXPECT_EQ(hints->mNowPage, 2);
  EXPECT_NEAR(pageX(2), 0.f, 1e-4f);
}

class Options : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    panel = en.createObject("Options");
    music = en.createObject("BGM_Switch", panel);
    music->addComponent<eng::SpriteRenderer>();
    effects = en.createObject("SE_Switch", panel);
    effects->addComponent<eng::SpriteRenderer>();
    on = en.createObject("On", panel);
    off = en.createObject("Off", panel);
    debug = en.createObject("Debug", panel);
    // The references are filled in after the component is added, so the set-up that hides the
    // debug button must run later than this call.
    opts = panel->addComponent<OptionController>();
    opts->mMusicSwitch = music;
    opts->mEffectSwitch = effects;
    opts->mSounbOnButton = on;
    opts->mSounbOffButton = off;
    opts->mDebugButton = {debug};
    opts->mOnSprite = "on";
    opts->mOffSprite = "off";
  }
  std::string look(eng::GameObject* o) { return o->getComponent<eng::SpriteRenderer>()->sprite; }
  eng::GameObject *panel, *music, *effects, *on, *off, *debug;
  OptionController* opts = nullptr;
};

TEST_F(Options, OpeningShowsTheStoredStatesAndHidesTheDebugButtons) {
  EXPECT_FALSE(debug->activeSelf());
  EXPECT_EQ(look(music), "on");
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  // Only the music is stored as off. The combined switch follows it and shows off, although the
  // effects are still on; Init reads the save again.
  save->BGMOnOff(0);
  opts->Init();
  EXPECT_EQ(look(music), "off");
  EXPECT_EQ(look(effects), "on");
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf()) << "the off state of the combined switch";
}

TEST_F(Options, EachSwitchStoresItsOwnValueAndSetsOnlyItsOwnVolume) {
  opts->ClickUpdate(music);
  EXPECT_EQ(save->BGMOnOff(), 0.f);
  EXPECT_EQ(save->SEOnOff(), 1.f);
  // This volume belongs to the music alone: it returns to 1 below while the effects are still
  // stored as off.
  EXPECT_EQ(sound->volume, 0.f);
  EXPECT_EQ(look(music), "off");
  opts->ClickUpdate(effects);
  EXPECT_EQ(save->SEOnOff(), 0.f);
  EXPECT_EQ(save->BGMOnOff(), 0.f);
  EXPECT_EQ(look(effects), "off");
  opts->ClickUpdate(music);
  EXPECT_EQ(save->BGMOnOff(), 1.f);
  EXPECT_EQ(sound->volume, 1.f);
  EXPECT_EQ(save->SEOnOff(), 0.f) << "the effects keep theirs";
}

}  // namespace
}  // namespace game::test
