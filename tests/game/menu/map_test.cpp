// The stage map: reached stages and warp stages, the mode switch and the hard row's unlock, the stage numbers,
// the planet taps that choose the next run's start, and the clear production that opens new stages one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/picking.h"
#include "engine/render/sprite_renderer.h"
#include "game/menu/map_controller.h"
#include "game/menu/menu_controller.h"
#include "tests/game/menu/panel_scene.h"

namespace game::test {
namespace {

class Map : public PanelScene {
 protected:
  MapController* openMap(int clear, int view, bool normal = true) {
    save->ClearStageId(clear);
    save->MapViewStageId(view);
    save->IsMapNormalMode(normal ? 1 : 0);
    open(content::kStageMapPath);
    frames(1);
    return panel->getComponent<MapController>();
  }
  std::string slot(int s) const { return TwoDigitName("PlanetImage/Planet_ON/Planet_", s); }
  bool reached(int s) const { return shown(slot(s)); }
  bool locked(int s) const { return shown(TwoDigitName("PlanetImage/Planet_OFF/Planet_off_", s)); }
  bool tappable(int s) const {
    eng::GameObject* p = find(slot(s));
    auto* c = p ? p->getComponent<eng::SphereCollider>() : nullptr;
    return p && p->activeInHierarchy() && c && c->enabled();
  }
  bool opened(int n) const { return shown(TwoDigitName("MapOpenEffects/Mapopen_Effect_", n)); }
  bool hardButton() const { return shown("ModeButtons/HardButton"); }
  std::string digits(int s) const {
    std::string out;
    for (eng::GameObject* d : find(TwoDigitName("StageNumbers/Number_", s))->children())
      if (d->activeSelf()) out += d->getComponent<eng::SpriteRenderer>()->sprite.back();
    return out;
  }
  void tap(int s) {
    eng::GameObject* p = find(slot(s));
    p->getComponent<MapPlanetButton>()->WarpStageSetting();
  }
};

TEST_F(Map, StageTwelveReachedOpensTwelvePlanetsAndOnlyTheWarpStagesAmongThemTakeTaps) {
  openMap(12, 12);
  for (int s = 1; s <= 18; ++s) {
    EXPECT_EQ(reached(s), s <= 12) << s;
    EXPECT_EQ(locked(s), s > 12) << s;
    const bool warp = s == 1 || s == 3 || s == 6 || s == 9 || s == 12;
    EXPECT_EQ(tappable(s), warp) << s;
    EXPECT_EQ(shown(slot(s) + TwoDigitName("/Warp_ON_", s)), warp) << s;
  }
  EXPECT_TRUE(shown(slot(1) + "/Notice_01"));
  EXPECT_FALSE(hardButton()) << "the hard row stays locked until the map has passed stage 18";
  EXPECT_TRUE(shown("ModeButtons/NormalButton/Normal_Button_ON"));
  EXPECT_FALSE(shown("ModeButtons/NormalButton/Normal_Button_OFF"));
  for (int n = 1; n < 36; ++n) EXPECT_FALSE(opened(n));
  EXPECT_FALSE(panel->getComponent<MapController>()->IsMapClearProduction());
}

TEST_F(Map, StageNumbersUseOneDigitBelowTenAndTheHardRowCountsOnFromNineteen) {
  openMap(36, 36);
  EXPECT_EQ(digits(7), "7");
  EXPECT_EQ(digits(12), "21") << "ones digit first";
  panel->getComponent<MapController>()->Reset(false);
  EXPECT_EQ(digits(1), "91");
  EXPECT_EQ(digits(5), "32") << "stage 23";
  EXPECT_EQ(digits(18), "63");
}

TEST_F(Map, ChoosingAWarpStageStoresItAndTheModeSwitchGoesThroughTheListener) {
  MapController* map = openMap(24, 24);
  EXPECT_TRUE(hardButton());
  EXPECT_FALSE(map->IsMapChange());
  tap(9);
  EXPECT_EQ(save->WarpStageId(), 9);
  EXPECT_EQ(save->StartStageId(), 9);
  EXPECT_TRUE(map->IsMapChange());
  tap(1);
  EXPECT_FALSE(map->IsMapChange()) << "back to the stage the map was set up with";
  EXPECT_EQ(find(slot(1))->getComponent<MenuController>()->GoToNextMenu.get(), map->TitleMenu());

  map->ClickUpdate(find("ModeButtons/HardButton/Hard_Button_OFF"));
  EXPECT_FALSE(map->IsNormalMode());
  EXPECT_EQ(save->IsMapNormalMode(), 0);
  EXPECT_TRUE(map->IsMapChange()) << "another mode";
  EXPECT_TRUE(shown("ModeButtons/HardButton/Hard_Button_ON"));
  EXPECT_TRUE(shown("ModeButtons/NormalButton/Normal_Button_OFF"));
  for (int s = 1; s <= 18; ++s) EXPECT_EQ(reached(s), s <= 6) << "hard stage " << s + 18;
  EXPECT_TRUE(tappable(1)) << "stage 19";
  EXPECT_TRUE(tappable(3)) << "stage 21";
  EXPECT_FALSE(tappable(2));
  EXPECT_FALSE(shown(slot(1) + "/Notice_01")) << "the start notice is the normal row's";
  frames(1);
  EXPECT_EQ(find("Card")->getComponent<eng::SpriteRenderer>()->sprite, "ui/map_panel_hard");
  tap(6);
  EXPECT_EQ(save->WarpStageId(), 6) << "the slot: the run adds 18 in hard mode";

  map->ClickUpdate(find("ModeButtons/NormalButton/Normal_Button_OFF"));
  EXPECT_TRUE(map->IsNormalMode());
  EXPECT_EQ(save->IsMapNormalMode(), 1);
  frames(1);
  EXPECT_EQ(find("Card")->getComponent<eng::SpriteRenderer>()->sprite, "ui/map_panel");
}

// A mode switch is not a cut in the look: the old card picture fades out over the new one while the new row pops
// in from a little smaller and fades in, each frame further on; then everything stands whole again. Opening the map
// plays none of it. What the map decides (mode, reached and tappable slots) has changed at once all the same.
TEST_F(Map, AModeSwitchFadesTheOldCardOutAndPopsTheNewRowIn) {
  MapController* map = openMap(24, 24);
  eng::GameObject* previous = find("Card/PreviousLook");
  eng::GameObject* row = find("PlanetImage");
  eng::GameObject* numbers = find("StageNumbers");
  ASSERT_TRUE(previous && row && numbers);
  auto whole = [&] {
    for (eng::GameObject* o : {row, numbers}) {
      EXPECT_FLOAT_EQ(o->localScale().x, 1.f) << o->name();
      for (eng::SpriteRenderer* r : o->getComponentsInChildren<eng::SpriteRenderer>(true))
        EXPECT_FLOAT_EQ(r->color.a, 1.f) << r->gameObject().name();
    }
    EXPECT_FALSE(previous->activeSelf());
  };
  for (int f = 0; f < 20; ++f) {
    frames(1);
    whole();
  }
  const struct {
    const char* button;
    const char* from;
    const char* to;
  } switches[] = {{"ModeButtons/HardButton/Hard_Button_OFF", "ui/map_panel", "ui/map_panel_hard"},
                  {"ModeButtons/NormalButton/Normal_Button_OFF", "ui/map_panel_hard", "ui/map_panel"}};
  for (const auto& sw : switches) {
    SCOPED_TRACE(sw.button);
    map->ClickUpdate(find(sw.button));
    EXPECT_EQ(tappable(3), true) << "stage 3 or 21, a warp stage either way, takes taps at once";
    float lastFade = 2, lastAlpha = -1;
    auto* planet = find(slot(2))->getComponent<eng::SpriteRenderer>();
    const int frameCount = int(MapModeLook::kSwitchSeconds * 60);  // the switch's own frame counts
    for (int f = 1; f < frameCount; ++f) {
      frames(1);
      SCOPED_TRACE(f);
      EXPECT_EQ(find("Card")->getComponent<eng::SpriteRenderer>()->sprite, sw.to);
      ASSERT_TRUE(previous->activeInHierarchy());
      auto* old = previous->getComponent<eng::SpriteRenderer>();
      EXPECT_EQ(old->sprite, sw.from);
      EXPECT_LT(old->color.a, lastFade);
      EXPECT_TRUE(planet->color.a > lastAlpha || planet->color.a == 1.f) << "fades in";
      EXPECT_GT(planet->color.a, 0.f) << "the new row shows from the switch's first frame";
      lastFade = old->color.a;
      lastAlpha = planet->color.a;
      if (f == 1) {
        EXPECT_GT(old->color.a, 0.8f);
        EXPECT_LT(planet->color.a, 0.5f);
        EXPECT_LT(row->localScale().x, 0.95f) << "it pops in from a little smaller";
        EXPECT_FLOAT_EQ(numbers->localScale().x, row->localScale().x) << "the numbers go with their planets";
      }
    }
    frames(2);
    whole();
  }
}

// A clear production shows the row of the stages it opens, whatever mode the save held: a planet tapped there
// starts a run in the mode of the row it sits on.
TEST_F(Map, APlanetTappedDuringTheProductionStartsTheRowItIsShownOn) {
  struct Case {
    int clear, view;
    bool storedNormal, rowNormal;
  };
  for (const Case c : {Case{24, 20, true, false}, Case{7, 5, false, true}}) {
    SCOPED_TRACE(testing::Message() << "view " << c.view << ", stored normal " << c.storedNormal);
    MapController* map = openMap(c.clear, c.view, c.storedNormal);
    ASSERT_TRUE(map->IsMapClearProduction());
    ASSERT_EQ(map->IsNormalMode(), c.rowNormal);
    tap(1);
    EXPECT_EQ(save->IsMapNormalMode(), c.rowNormal ? 1 : 0);
    EXPECT_EQ(save->StartStageId(), 1);
    EXPECT_FALSE(map->IsMapChange()) << "the stage and the row the map was set up with";
    e.destroy(panel);
    frames(1);
  }
}

// The WARP word over a warp planet stays clear of the stage number under the planet of the row above it.
TEST_F(Map, TheWarpWordStaysClearOfTheNumberAbove) {
  openMap(36, 36);
  frames(40);
  int checked = 0;
  for (int s = 1; s <= 18; ++s) {
    eng::GameObject* text = find(slot(s) + TwoDigitName("/Warp_ON_", s) + "/WarpText");
    if (!text || !text->activeInHierarchy()) continue;
    const float top = text->position().y + text->getComponent<eng::SpriteRenderer>()->size.y * 0.5f;
    for (int above = 1; above <= 18; ++above) {
      eng::GameObject* planet = find(slot(above));
      const eng::Vec3 p = planet->position(), here = find(slot(s))->position();
      if (std::abs(p.x - here.x) > 0.1f || p.y <= here.y + 0.1f || p.y > here.y + 3.f) continue;
      eng::GameObject* digit = find(TwoDigitName("StageNumbers/Number_", above) + "/Digit1");
      const float bottom = digit->position().y - digit->getComponent<eng::SpriteRenderer>()->size.y * 0.5f;
      EXPECT_LT(top, bottom) << "the WARP word of stage " << s << " runs into the number of stage " << above;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "some warp planet has a planet above it";
}

// A planet pressed while the map is already closing (its OK tapped just before) chooses nothing: the touch input
// drops that tap, and a choice stored anyway would start a later run where the player never saw it chosen.
TEST_F(Map, APlanetPressedWhileTheMapClosesChoosesNothing) {
  openMap(12, 12);
  auto* ok = find("Start_Button")->getComponent<MenuController>();
  ok->SetGoToNextMenu(menuRoot);
  ok->onSelect();
  ASSERT_TRUE(MenuController::IsLeaving(*find(slot(6))));
  find(slot(6))->getComponent<MapPlanetButton>()->onPointerDown({});
  EXPECT_EQ(save->WarpStageId(), 1);
  EXPECT_EQ(save->StartStageId(), 1);
}

TEST_F(Map, InDebugEveryTapStoresTheDebugStage) {
  gs->_IsDebug = true;
  gs->_DebugWarpStageId = 15;
  openMap(12, 12);
  tap(3);
  EXPECT_EQ(save->WarpStageId(), 15);
  EXPECT_EQ(save->StartStageId(), 15);
}

TEST_F(Map, TheProductionOpensNewStagesOneStepAtATime) {
  gs->_WarpProductionTime = 0.5f;
  MapController* map = openMap(7, 5);
  EXPECT_TRUE(map->IsMapClearProduction());
  EXPECT_TRUE(reached(5));
  EXPECT_FALSE(reached(6));
  frames(58);
  EXPECT_FALSE(opened(6));
  frames(4);
  EXPECT_TRUE(opened(6)) << "1 s after the fade";
  EXPECT_EQ(save->MapViewStageId(), 6);
  EXPECT_FALSE(opened(7));
  frames(30);
  EXPECT_TRUE(opened(7));
  EXPECT_EQ(save->MapViewStageId(), 7);
  EXPECT_FALSE(
      find("MapOpenEffects/Mapopen_Effect_07")->findDeep("Planet_07")->getComponent<eng::SphereCollider>()->enabled());
  EXPECT_TRUE(
      find("MapOpenEffects/Mapopen_Effect_06")->findDeep("Planet_06")->getComponent<eng::SphereCollider>()->enabled())
      << "stage 6 is a warp stage: its new planet takes taps";
  // One warp mark on the opened warp stage, none on the other.
  auto marks = [&](int n) {
    return find(TwoDigitName("MapOpenEffects/Mapopen_Effect_", n))->getComponentsInChildren<MapWarpController>().size();
  };
  EXPECT_EQ(marks(6), 1u);
  EXPECT_EQ(marks(7), 0u);
  frames(200);
  EXPECT_FALSE(hardButton());
  EXPECT_EQ(save->MapViewStageId(), 7);
}

// The planet of an opening effect is the slot's own for the player: tapping the start stage there closes the
// whole map (not just the effect) and books the production as seen.
TEST_F(Map, APlanetOpenedByTheProductionClosesTheMapAsItsSlotDoes) {
  gs->_WarpProductionTime = 0.5f;
  save->StartStageId(3);
  MapController* map = openMap(4, 1);
  map->TitleMenu(e.createObject("Title_Menu"));
  frames(62 + 30);
  ASSERT_TRUE(opened(3));
  eng::GameObject* planet = find("MapOpenEffects/Mapopen_Effect_03")->findDeep("Planet_03");
  ASSERT_TRUE(planet && planet->activeInHierarchy());
  EXPECT_TRUE(planet->getComponent<eng::SphereCollider>()->enabled()) << "stage 3 is a warp stage";
  planet->getComponent<MapPlanetButton>()->WarpStageSetting();
  EXPECT_FALSE(map->IsMapChange());
  const eng::Ref<eng::GameObject> copy = panel;
  planet->getComponent<MenuController>()->onSelect();
  frames(10);
  EXPECT_FALSE(copy) << "the map copy went";
  EXPECT_EQ(save->MapViewStageId(), 4);
}

TEST_F(Map, AnInstantProductionPastEighteenSwitchesToTheHardRowAndUnlocksIt) {
  gs->_WarpProductionTime = 0.f;
  MapController* map = openMap(20, 17);
  frames(61);
  EXPECT_TRUE(opened(18));
  EXPECT_TRUE(map->IsNormalMode());
  frames(4 * 60 - 2);
  EXPECT_TRUE(map->IsNormalMode()) << "3 s, then 1 s more before the switch";
  frames(4);
  EXPECT_FALSE(map->IsNormalMode());
  EXPECT_FALSE(opened(18)) << "the switch clears the effects";
  EXPECT_FALSE(opened(19));
  frames(30);
  EXPECT_TRUE(opened(19));
  EXPECT_TRUE(opened(20));
  EXPECT_EQ(save->MapViewStageId(), 20);
  EXPECT_TRUE(hardButton()) << "set up again for the hard row with both buttons";
  EXPECT_TRUE(shown("ModeButtons/HardButton/Hard_Button_ON"));
  EXPECT_EQ(save->IsMapNormalMode(), 0);
}

TEST_F(Map, TheLastStageOpensWithoutAnEffectAndAFullMapPlaysNothing) {
  gs->_WarpProductionTime = 0.f;
  MapController* map = openMap(36, 35, false);
  EXPECT_TRUE(map->IsMapClearProduction());
  frames(60 * 4 + 10);
  EXPECT_EQ(save->MapViewStageId(), 36);
  EXPECT_TRUE(hardButton());
  e.destroy(panel);
  frames(1);
  map = openMap(36, 36, false);
  EXPECT_FALSE(map->IsMapClearProduction());
  for (int s = 1; s <= 18; ++s) EXPECT_TRUE(reached(s));
}

// A closed map's copy waits for the next opening, which reuses it instead of building one afresh: nothing of its
// last life shows, whatever it was doing when it closed (here the hard row half popped in, stages just opened).
TEST_F(Map, AMapReopenedInTheLastOnesMemoryShowsOnlyWhatTheSaveNowHolds) {
  e.setRecycling(true);  // also in the sanitizer build, where it is off by default
  gs->_WarpProductionTime = 0.f;
  MapController* first = openMap(20, 17);
  frames(61 + 4 * 60 + 2 + 30);
  ASSERT_TRUE(opened(19));
  ASSERT_FALSE(first->IsNormalMode());
  first->ClickUpdate(find("ModeButtons/NormalButton/Normal_Button_OFF"));
  frames(3);
  ASSERT_TRUE(find("Card/PreviousLook")->activeSelf()) << "closed in the middle of a mode switch";
  eng::GameObject* old = panel;
  e.destroy(panel);
  frames(1);
  ASSERT_EQ(e.parkedCopies(*e.resources().loadTemplate(content::kStageMapPath)), 1);

  MapController* map = openMap(12, 12);
  ASSERT_EQ(panel, old) << "the closed map's copy was reused";
  EXPECT_FALSE(map->IsMapClearProduction());
  EXPECT_TRUE(map->IsNormalMode());
  for (int s = 1; s <= 18; ++s) {
    EXPECT_EQ(reached(s), s <= 12) << s;
    EXPECT_EQ(locked(s), s > 12) << s;
    EXPECT_EQ(tappable(s), s == 1 || s == 3 || s == 6 || s == 9 || s == 12) << s;
    EXPECT_EQ(digits(s), std::to_string(s % 10) + (s > 9 ? std::to_string(s / 10) : "")) << s;
  }
  for (int n = 1; n < 36; ++n) EXPECT_FALSE(opened(n)) << n;
  EXPECT_FALSE(hardButton());
  EXPECT_FALSE(find("Card/PreviousLook")->activeSelf());
  EXPECT_EQ(find("Card")->getComponent<eng::SpriteRenderer>()->sprite, "ui/map_panel");
  for (eng::GameObject* o : {find("PlanetImage"), find("StageNumbers")})
    for (eng::SpriteRenderer* r : o->getComponentsInChildren<eng::SpriteRenderer>(true))
      EXPECT_FLOAT_EQ(r->color.a, 1.f) << r->gameObject().name();
  EXPECT_EQ(save->MapViewStageId(), 12);
}

TEST_F(Map, AnInterruptedProductionGoesOnFromWhereItStopped) {
  gs->_WarpProductionTime = 0.5f;
  openMap(9, 3);
  frames(61 + 30);
  EXPECT_EQ(save->MapViewStageId(), 5);
  e.destroy(panel);
  frames(1);
  MapController* map = openMap(9, save->MapViewStageId());
  EXPECT_TRUE(map->IsMapClearProduction());
  EXPECT_TRUE(reached(5));
  EXPECT_FALSE(reached(6));
  frames(61 + 30 * 4);
  EXPECT_EQ(save->MapViewStageId(), 9);
  EXPECT_TRUE(opened(9));
}

}  // namespace
}  // namespace game::test
