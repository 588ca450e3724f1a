// Menu navigation in a small game scene: forward selections copy a template panel and push the previous-panel
// stack, back buttons pop it, the title leaves and returns with its animations; the buttons' start guard and
// one-shot; the sound switch; the fade's timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/object_base.h"
#include "game/menu/button_controller.h"
#include "game/menu/fade.h"
#include "game/menu/map_controller.h"
#include "game/menu/menu_controller.h"
#include "game/menu/menu_game_start_move_object_controller.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/stage/bg_controller.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using Loop = MoveObjectControllerBase::LoopTypes;
using Ease = MoveObject::EaseType;

// The part after the last slash becomes the copy's name: selecting a link to this template yields
// "Panel(Clone)".
constexpr const char* kPanelPath = "prefab/test/Panel";

// A 0.2 s fade-out: the leave animation of a title element.
void leaveAnim(MoveObjectControllerBase& c) {
  // The first row takes alpha down by 1 over 0.2 s, which is 12 frames at 60 per second, and the
  // End row closes the list. Tests that wait 20 frames after a selection rely on this length.
  c.mAlphaParamList = {{-1, 0.2f, 0, Loop::next, 0, Ease::linear}, {0, 0, 0, Loop::End, 0, Ease::linear}};
}

// Stands in for a button's listener and keeps the names of the clicked objects in order, so a test
// can check both who was reported and how often. A null object is recorded as an empty name.
struct Clicks : ListenerBase {
  ENG_CLONEABLE(Clicks)
  std::vector<std::string> clicked;
  void ClickUpdate(eng::GameObject* o) override { clicked.push_back(o ? o->name() : ""); }
};

// Fixture with a title panel holding three buttons, two of which lead to the same panel template.
// Selecting one puts a copy under "MenuObject" and pushes the selected controller on the stack
// kept in bg; the tests then drive the copy's own buttons to come back.
class Menus : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    // A panel template: a card that pops in by itself, a back button linked by name, and a sub-panel button.
    en.resources().registerTemplate(kPanelPath, [](eng::Engine& te, eng::GameObject& root) {
      eng::GameObject* card = te.createObject("Card", &root);
      card->addComponent<eng::SpriteRenderer>();
      auto* in = card->addComponent<MenuStartMoveObjectController>();
      // Lets the card play its pop-in without a selection starting it.
      in->IsGameStartAnimation = true;
      // Init sets alpha to 0 at once, the second row adds 1 over 0.2 s, and End closes the list.
      // The card is therefore invisible in its first frame and whole after about 12.
      in->mAlphaParamList = {{0, 0, 0, Loop::Init, 0, Ease::linear},
                             {1, 0.2f, 0, Loop::next, 0, Ease::linear},
                             {0, 0, 0, Loop::End, 0, Ease::linear}};
      // Left without a GoToNextMenu on purpose: the forward selection that copies the panel fills
      // it in with the panel it came from.
      eng::GameObject* back = te.createObject("Close_Button", &root);
      back->addComponent<MenuController>();
      eng::GameObject* ret = te.createObject("Return_Button", &root);
      // The flag makes this button pop the stack, unlike the close button above, which is linked
      // and pushes like a forward selection.
      ret->addComponent<MenuController>()->isReturnBotton = true;
    });
    bg = en.createObject("BG")->addComponent<BGController>();
    // Parent of the panel copies; copy() and the map tests look it up by this name.
    en.createObject("MenuObject");
    eng::GameObject* title = en.createObject("Title");
    title->setTag("Title");
    titleMenu = en.createObject("Title_Menu", title);
    titleNode = titleMenu->addComponent<MenuController>();
    titleLeave = titleMenu->addComponent<MenuGameStartMoveObjectController>();
    // The title's own leave takes a full second, five times as long as that of its buttons, so a
    // test can tell from the timing which of the two has hidden something.
    titleLeave->mAlphaParamList = {{-1, 1, 0, Loop::next, 0, Ease::linear}, {0, 0, 0, Loop::End, 0, Ease::linear}};
    option = button(en, "Option_Button");
    // The link is a template rather than an object in the scene, which is why selecting the button
    // makes a copy.
    option->GoToNextMenu = en.resources().loadTemplate(kPanelPath);
    hints = button(en, "Hints_Button");
    hints->GoToNextMenu = en.resources().loadTemplate(kPanelPath);
    nowhere = button(en, "Staff_Link");
  }

  // Makes a title button with a sprite to fade and a 0.2 s leave animation. The returned
  // controller has no link yet; a caller that leaves it so gets a node that leads nowhere.
  MenuController* button(eng::Engine& en, const char* name) {
    eng::GameObject* b = en.createObject(name, titleMenu);
    b->addComponent<eng::SpriteRenderer>();
    leaveAnim(*b->addComponent<MenuFinishMoveObjectController>());
    return b->addComponent<MenuController>();
  }
  // Returns the newest panel, taken as the last child of "MenuObject", or null when there is none.
  // Fetch it again after a selection that may add or remove a copy.
  eng::GameObject* copy() const {
    eng::GameObject* root = e.find("MenuObject");
    return root && root->childCount() > 0 ? root->child(root->childCount() - 1) : nullptr;
  }
  // Finds a button in the newest copy and gives null if the copy, the button or its controller is
  // missing. Several tests use the result unchecked, so renaming a template button would crash
  // them instead of failing cleanly.
  MenuController* copyButton(const char* name) const {
    eng::GameObject* c = copy();
    eng::GameObject* b = c ? c->find(name) : nullptr;
    return b ? b->getComponent<MenuController>() : nullptr;
  }

  // These are plain pointers to objects the engine owns, filled in by Build. A test that expects
  // an object to be destroyed holds it through eng::Ref instead.
  BGController* bg = nullptr;
  eng::GameObject* titleMenu = nullptr;
  MenuController* titleNode = nullptr;
  MenuGameStartMoveObjectController* titleLeave = nullptr;
  MenuController *option = nullptr, *hints = nullptr, *nowhere = nullptr;
};

TEST_F(Menus, AForwardSelectionCopiesThePanelLinksItsBackButtonAndTheTitleLeaves) {
  EXPECT_EQ(MenuController::TitleMenu.get(), titleMenu);
  EXPECT_FALSE(option->onSelect()) << "the panel opened is not the title";
  EXPECT_EQ(sound->count(SoundManager::SE::DECISION01), 1);
  ASSERT_NE(copy(), nullptr);
  EXPECT_EQ(copy()->name(), "Panel(Clone)");
  EXPECT_EQ(copy()->localPosition(), (eng::Vec3{0, 0, 0}));
  EXPECT_EQ(copyButton("Close_Button")->GoToNextMenu.get(), titleMenu);
  ASSERT_EQ(bg->BeforeMenuObject.size(), 1u);
  // What is pushed is the controller that was selected, not the panel it sits on; a return button
  // later finds the panel to bring back from this node.
  EXPECT_EQ(bg->BeforeMenuObject.top().get(), option);
  // The title's elements play their leave animation, then the title hides.
  frames(5);
  // Five frames are about 0.08 s, still inside the 0.2 s fade, so the title must be visible and
  // partly faded. The 15 frames that follow bring the total to about 0.33 s, past its end.
  EXPECT_TRUE(titleMenu->activeSelf());
  EXPECT_LT(option->getComponent<eng::SpriteRenderer>()->color.a, 1.f);
  frames(15);
  EXPECT_FALSE(titleMenu->activeSelf());
  // The copy's card popped in by itself.
  EXPECT_FLOAT_EQ(copy()->find("Card")->getComponent<eng::SpriteRenderer>()->color.a, 1.f);
}

// The title is "leaving" (the input takes no tap on it) from the selection until it hides, and never longer: a
// leave cut short (the panel removed halfway) must not leave its buttons dead, nor the copy's once it is back.
TEST_F(Menus, APanelIsLeavingFromTheSelectionUntilItHidesOrItsLeaveIsCutShort) {
  EXPECT_FALSE(MenuController::IsLeaving(option->gameObject()));
  option->onSelect();
  EXPECT_TRUE(MenuController::IsLeaving(hints->gameObject())) << "a sibling in the panel left";
  EXPECT_TRUE(MenuController::IsLeaving(*titleMenu));
  EXPECT_FALSE(MenuController::IsLeaving(*copy())) << "the panel opened is not leaving";
  frames(20);
  ASSERT_FALSE(titleMenu->activeSelf());
  EXPECT_FALSE(MenuController::IsLeaving(hints->gameObject())) << "hidden: the mark went with the leave";

  // Back to the title from the copy, and the copy's node removed in the middle of the copy's leave.
  eng::GameObject* panel = copy();
  MenuController* close = copyButton("Close_Button");
  ASSERT_NE(close, nullptr);
  // The template's close button has no leave animation, and a panel without one hides at once.
  // Adding one here gives the copy a leave that can be interrupted.
  leaveAnim(*close->gameObject().addComponent<MenuFinishMoveObjectController>());
  frames(1);
  close->onSelect();
  EXPECT_TRUE(MenuController::IsLeaving(*panel));
  EXPECT_FALSE(MenuController::IsLeaving(option->gameObject())) << "the title comes back";
  // Removes the node whose leave animation is running, before it can finish and clear the mark in
  // the usual way. The next frame carries out the removal.
  e.destroy(&close->gameObject());
  frames(1);
  EXPECT_FALSE(MenuController::IsLeaving(*panel)) << "its task went with it";
}

// The copy's behaviours set it up when they start, a frame after the copy was made; the frame it was made in must
// not draw it as its template was built (here: the card whole, before its pop-in's first look of alpha 0).
TEST_F(Menus, APanelCopyIsNotDrawnBeforeItsFirstFrameThenShowsItsEnterAnimationsFirstLook) {
  option->onSelect();
  ASSERT_NE(copy(), nullptr);
  eng::GameObject* card = copy()->find("Card");
  // Either a zero scale or a zero alpha keeps the card off the screen. Both are needed here: the
  // fresh copy is hidden by its scale, and one frame later, with its size restored, by the
  // pop-in's alpha.
  const auto drawn = [&] {
    const eng::Vec3 s = card->lossyScale();
    return s.x != 0 && s.y != 0 && card->getComponent<eng::SpriteRenderer>()->color.a > 0;
  };
  EXPECT_FALSE(drawn()) << "drawn as built in the frame it was copied";
  frames(1);
  EXPECT_EQ(copy()->localScale(), (eng::Vec3{1, 1, 1})) << "its own size back once it started";
  EXPECT_FLOAT_EQ(card->getComponent<eng::SpriteRenderer>()->color.a, 0.f) << "the pop-in's first look";
  frames(15);
  EXPECT_TRUE(drawn());
}

TEST_F(Menus, TheLinkedBackButtonReturnsToTheTitleWhichPlaysItsEnterAnimationAgain) {
  // Added to the title's button so that there is an enter animation to replay when the title is
  // activated again. Its 0.2 s fit into the 14 frames run after the return.
  auto* in = option->gameObject().addComponent<MoveObjectActiveController>();
  in->mAlphaParamList = {{0, 0, 0, Loop::Init, 0, Ease::linear},
                         {1, 0.2f, 0, Loop::next, 0, Ease::linear},
                         {0, 0, 0, Loop::End, 0, Ease::linear}};
  option->onSelect();
  frames(20);
  ASSERT_FALSE(titleMenu->activeSelf());
  // A Ref turns null once its object is destroyed, which is how the test sees the removal; a raw
  // pointer would dangle.
  eng::Ref<eng::GameObject> panel = copy();
  EXPECT_TRUE(copyButton("Close_Button")->onSelect()) << "back on the title";
  EXPECT_EQ(bg->BeforeMenuObject.size(), 2u) << "a linked back button is a forward selection";
  EXPECT_TRUE(titleMenu->activeSelf());
  frames(2);
  EXPECT_FALSE(panel) << "a copy left for the title is removed, not kept hidden";
  frames(12);
  EXPECT_FLOAT_EQ(option->getComponent<eng::SpriteRenderer>()->color.a, 1.f);
  EXPECT_TRUE(MenuController::IsAlphaOn(&option->gameObject()));
}

TEST_F(Menus, AReturnButtonPopsTheStackAndBringsBackThePanelItCameFrom) {
  option->onSelect();
  frames(20);
  eng::GameObject* panel = copy();
  MenuController* ret = copyButton("Return_Button");
  // The stack holds the option button, pushed by the selection above. Popping it leaves the stack
  // empty, and the panel that button sits on, the title, becomes active again.
  EXPECT_TRUE(ret->onSelect()) << "the popped node sits on the title";
  EXPECT_TRUE(bg->BeforeMenuObject.empty());
  EXPECT_TRUE(titleMenu->activeSelf());
  EXPECT_FALSE(panel->activeSelf()) << "a panel without leave animations hides at once";
}

TEST_F(Menus, AnInvisibleGatedButtonOnlyPlaysItsSoundAndPushes) {
  option->getComponent<eng::SpriteRenderer>()->color.a = 0;
  EXPECT_TRUE(option->onSelect());
  EXPECT_EQ(sound->count(SoundManager::SE::DECISION01), 1);
  EXPECT_EQ(copy(), nullptr);
  EXPECT_EQ(bg->BeforeMenuObject.size(), 1u);
  // Well past the 0.2 s leave animation: had the press started one, the title would be hidden by
  // now.
  frames(30);
  EXPECT_TRUE(titleMenu->activeSelf());
  // Not gated by its alpha: the hints button opens its panel even when invisible.
  hints->getComponent<eng::SpriteRenderer>()->color.a = 0;
  hints->onSelect();
  EXPECT_NE(copy(), nullptr);
}

TEST_F(Menus, ANodeThatLeadsNowhereLoadsSceneTwo) {
  // An empty scene is enough, since only the index is checked. The load is pending after the
  // selection and takes effect in the next frame.
  e.registerScene(2, "elsewhere", [](eng::Engine&) {});
  EXPECT_TRUE(nowhere->onSelect());
  EXPECT_TRUE(e.scenePending());
  frames(1);
  EXPECT_EQ(e.sceneIndex(), 2);
}

TEST_F(Menus, ABackButtonWithAnEmptyStackDoesNothing) {
  eng::GameObject* b = e.createObject("Lonely", titleMenu);
  auto* m = b->addComponent<MenuController>();
  m->isReturnBotton = true;
  // With nothing to pop there is no panel to return to, so the result is false and the title stays
  // as it is.
  EXPECT_FALSE(m->onSelect());
  frames(3);
  EXPECT_TRUE(titleMenu->activeSelf());
  EXPECT_TRUE(bg->BeforeMenuObject.empty());
}

TEST_F(Menus, AScenePanelIsBroughtBackNotCopied) {
  // A panel whose close leads to the title itself (a scene panel): no second title is made.
  hints->onSelect();
  frames(20);
  MenuController* close = copyButton("Close_Button");
  close->gameObject().setName("Hints_Close_Button");
  // The link now points at the live title object instead of a template, so the selection must
  // activate that object and not clone it.
  close->GoToNextMenu = titleMenu;
  EXPECT_TRUE(close->onSelect());
  frames(3);
  int titles = 0;
  // Matching part of the name also catches a "Title_Menu(Clone)", the name a copy would have.
  // Objects already being destroyed are skipped.
  for (auto& o : e.objects())
    if (!o->isDestroying() && o->name().find("Title_Menu") != std::string::npos) ++titles;
  EXPECT_EQ(titles, 1);
  EXPECT_TRUE(titleMenu->activeInHierarchy());
}

TEST_F(Menus, TheSoundSwitchStoresAndAppliesBothSwitches) {
  struct Row {
    const char* name;
    float stored;
  };
  // A press on the "On" button stores 0 and one on the "Off" button stores 1. In both cases the
  // single press sets music, effects and the current volume together.
  for (const Row& r : {Row{"BGM_Button_On", 0.f}, Row{"BGM_Button_Off", 1.f}}) {
    eng::GameObject* b = e.createObject(r.name, titleMenu);
    auto* m = b->addComponent<MenuController>();
    m->GoToNextMenu = titleMenu;
    m->onSelect();
    EXPECT_EQ(save->BGMOnOff(), r.stored) << r.name;
    EXPECT_EQ(save->SEOnOff(), r.stored) << r.name;
    EXPECT_EQ(sound->volume, r.stored) << r.name;
  }
}

TEST_F(Menus, TheMapStartButtonCapsTheViewedStageUnlessTheClearProductionRuns) {
  for (bool production : {false, true}) {
    // Stage 40 lies above the cap, so the two runs differ: 36 is stored normally, and 40 while the
    // production flag is set.
    save->ClearStageId(40);
    eng::Ref<eng::GameObject> mapPanel = e.createObject("StageMap(Clone)", e.find("MenuObject"));
    auto* map = mapPanel->addComponent<MapController>();
    map->mIsMapClearProduction = production;
    eng::GameObject* start = e.createObject("Start_Button", mapPanel.get());
    auto* m = start->addComponent<MenuController>();
    m->GoToNextMenu = titleMenu;
    EXPECT_TRUE(m->onSelect());
    EXPECT_EQ(save->MapViewStageId(), production ? 40 : 36);
    // Three frames are 0.05 s, enough for the closed map to be removed.
    frames(3);
    EXPECT_FALSE(mapPanel) << "an unchanged map closes its copy";
    EXPECT_FALSE(e.scenePending());
  }
}

TEST_F(Menus, APlanetOnAChangedMapReloadsTheGameSceneElseOnlyClosesTheMap) {
  // Replaces the map's own change test with a plain flag, so the test needs no real map progress
  // to choose the branch.
  struct ChangedMap : MapController {
    ENG_CLONEABLE(ChangedMap)
    bool changed = false;
    bool IsMapChange() const override { return changed; }
  };
  // The unchanged case has to run first. The changed case leaves a scene load pending and no frame
  // is run after it, so in the other order the second check would still see that load.
  for (bool changed : {false, true}) {
    eng::Ref<eng::GameObject> mapPanel = e.createObject("StageMap(Clone)", e.find("MenuObject"));
    auto* map = mapPanel->addComponent<ChangedMap>();
    map->changed = changed;
    eng::GameObject* planet = e.createObject("Planet_07", mapPanel.get());
    planet->addComponent<MapPlanetButton>()->mController = map;
    auto* m = planet->addComponent<MenuController>();
    m->GoToNextMenu = titleMenu;
    EXPECT_TRUE(m->onSelect());
    EXPECT_EQ(e.scenePending(), changed);
    if (!changed) {
      frames(3);
      EXPECT_FALSE(mapPanel);
    }
  }
}

TEST(MenuNames, PlanetNamesAreTwoDigitStagesOneToEighteen) {
  // The near misses each break one part of the rule: 19 and 00 are out of range, "7" and "007"
  // have the wrong number of digits, "0a" is not a number, and the last two spoil the prefix by
  // case or by an extra letter.
  const struct {
    const char* name;
    bool planet;
  } cases[] = {{"Planet_01", true},  {"Planet_09", true},  {"Planet_10", true}, {"Planet_18", true},
               {"Planet_19", false}, {"Planet_00", false}, {"Planet_7", false}, {"Planet_007", false},
               {"planet_07", false}, {"Planet_0a", false}, {"Planet_", false},  {"XPlanet_07", false}};
  for (const auto& c : cases) EXPECT_EQ(MenuController::PlanetCheck(c.name), c.planet) << c.name;
}

TEST_F(Menus, FinishTitlePlaysTheTitleLeaveAnimationThenHidesTheTitle) {
  eng::GameObject* title = titleMenu->parent();
  titleNode->FinishTitle();
  EXPECT_TRUE(titleNode->isTitleFinish);
  // Halfway through the one-second leave, alpha should be near 0.5, hence the limit of 0.6. The
  // further 35 frames make 65 in total, past the 60 the leave needs.
  frames(30);
  EXPECT_TRUE(title->activeSelf());
  EXPECT_LT(option->getComponent<eng::SpriteRenderer>()->color.a, 0.6f);
  frames(35);
  EXPECT_FALSE(title->activeSelf());
}

// ---- buttons ----

class Buttons : public FieldScene {
 protected:
  // Wires a push button to a listener, a pressed look and an object it reveals, plus a separate
  // on/off switch that reports to the same listener.
  void Build(eng::Engine& en) override {
    eng::GameObject* b = en.createObject("Button");
    b->addComponent<eng::SpriteRenderer>();
    button = b->addComponent<ButtonController>();
    listener = en.createObject("Listener")->addComponent<Clicks>();
    button->mListenerObject = listener;
    pressed = en.createObject("Pressed")->addComponent<eng::SpriteRenderer>();
    button->ChangeTexture = pressed;
    shown = en.createObject("Shown");
    // Starts hidden so that the press can be seen to activate it.
    shown->setActive(false);
    button->StartObjectList = {shown};
    eng::GameObject* s = en.createObject("Switch");
    s->addComponent<eng::SpriteRenderer>();
    toggle = s->addComponent<ButtonSwitcher>();
    toggle->mOnButtonSprite = "on";
    toggle->mOffButtonSprite = "off";
    toggle->mOffClickedSE = SoundManager::SE::CANCEL01;
    toggle->mListener = listener;
  }
  // Runs a press's reaction on a host, as the touch input does; returns the frame count until finish.
  int press(bool* finished) {
    *finished = false;
    // The task runs on a separate object because the press deactivates the button itself. A
    // refused press calls finish during this call, so the loop below does not run and the result
    // is 0.
    host->startTask(button->onSelect([finished] { *finished = true; }));
    int n = 0;
    // The limit of 60 frames ends the loop if finish is not called; the count returned is then 60,
    // which fails the tests' bounds.
    while (!*finished && n < 60) {
      e.frame();
      ++n;
    }
    return n;
  }
  ButtonController* button = nullptr;
  Clicks* listener = nullptr;
  eng::SpriteRenderer* pressed = nullptr;
  eng::GameObject* shown = nullptr;
  ButtonSwitcher* toggle = nullptr;
  eng::Component* host = nullptr;
  // The host is made after the base SetUp, once the scene exists. Clicks serves here merely as a
  // component that can run tasks.
  void SetUp() override {
    FieldScene::SetUp();
    host = e.createObject("Host")->addComponent<Clicks>();
  }
};

TEST_F(Buttons, APushButtonIgnoresPressesForItsStartDelayThenReactsAndFinishesAfterAFifthOfASecond) {
  EXPECT_FALSE(pressed->gameObject().activeSelf()) << "the pressed look is hidden at the first frame";
  bool finished = false;
  EXPECT_EQ(press(&finished), 0) << "refused: finish at once";
  EXPECT_TRUE(listener->clicked.empty());
  frames(20);  // 0.35 s of real time since its first frame
  EXPECT_TRUE(button->PushOK);
  // 0.2 s are 12 frames at 60 per second; the thirteenth allows for a wait that ends on the
  // following frame.
  const int n = press(&finished);
  EXPECT_GE(n, 12);
  EXPECT_LE(n, 13);
  EXPECT_EQ(listener->clicked, std::vector<std::string>{"Button"});
  EXPECT_TRUE(pressed->gameObject().activeSelf());
  EXPECT_FALSE(button->gameObject().activeSelf()) << "the normal look is the button's own sprite";
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(sound->count(SoundManager::SE::DECISION01), 1);
}

TEST_F(Buttons, AOneShotButtonReactsOnce) {
  button->OneShot = true;
  button->ChangeTexture = nullptr;
  frames(20);
  bool finished = false;
  press(&finished);
  // A count of 0 means that finish was called at once, as for a press during the start delay, and
  // the listener hears nothing more.
  EXPECT_EQ(press(&finished), 0);
  EXPECT_EQ(listener->clicked.size(), 1u);
}

TEST_F(Buttons, ASwitchTogglesItsLookAndPlaysTheSoundOfTheNewState) {
  toggle->onSelect();
  EXPECT_TRUE(toggle->IsOnButton()) << "not yet accepting presses";
  EXPECT_EQ(toggle->mMainSprite->sprite, "on");
  frames(20);
  toggle->onSelect();
  EXPECT_FALSE(toggle->IsOnButton());
  EXPECT_EQ(toggle->mMainSprite->sprite, "off");
  EXPECT_EQ(sound->count(SoundManager::SE::CANCEL01), 1);
  toggle->onSelect();
  EXPECT_EQ(toggle->mMainSprite->sprite, "on");
  EXPECT_EQ(sound->count(SoundManager::SE::DECISION01), 1);
  // Three presses but two clicks: the one made during the start delay changed nothing, played no
  // sound and was not reported.
  EXPECT_EQ(listener->clicked, (std::vector<std::string>{"Switch", "Switch"}));
}

// ---- fade ----

TEST_F(Buttons, AResetFadeInHoldsTwelveTenthsThenFallsInThirtyTwoSteps) {
  eng::GameObject* o = e.createObject("Fade");
  auto* img = o->addComponent<eng::SpriteRenderer>();
  auto* fade = o->addComponent<Fade>();
  fade->m_FadeTime = 0.5f;
  fade->FadeStart(Fade::FadeState::FADE_IN, true);
  EXPECT_TRUE(fade->IsFade());
  EXPECT_FLOAT_EQ(img->color.a, 1.f);
  // Holds the starting alpha and then one entry per change seen after a frame, so 32 steps give 33
  // values. Two steps within one frame would show up as a missing entry.
  std::vector<float> values{img->color.a};
  const double start = e.time().time;
  double firstStep = 0;
  for (int i = 0; i < 200 && fade->IsFade(); ++i) {
    e.frame();
    if (img->color.a != values.back()) {
      if (values.size() == 1) firstStep = e.time().time - start;
      values.push_back(img->color.a);
    }
  }
  EXPECT_FALSE(fade->IsFade());
  ASSERT_EQ(values.size(), 33u) << "32 steps from 1 to 0";
  // Each step takes 0.032 off. After 31 steps 0.008 is left, and the 32nd takes the value to
  // exactly 0 rather than below it.
  EXPECT_NEAR(values[1], 1 - 0.032f, 1e-5f);
  EXPECT_FLOAT_EQ(values.back(), 0.f);
  // Held opaque for twelve waits of 0.1 s: the first step comes after 1.2 s (a wait ends on a whole frame).
  EXPECT_GE(firstStep, 1.2 - 1e-6);
  // Each of the twelve waits may overrun by up to one frame, 12/60 = 0.2 s in total, so the first
  // step must come before 1.4 s.
  EXPECT_LT(firstStep, 1.2 + 12.0 / 60);
}

}  // namespace
}  // namespace game::test
