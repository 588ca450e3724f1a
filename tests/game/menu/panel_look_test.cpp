// How the menu panels come and go, frame by frame: everything of a panel is drawn in front of its own dimmed
// backdrop all through its pop-in, its back (or OK) button comes in like the rest, from nothing, instead of
// standing there whole from the first frame, and closing a panel that the navigation removes lets it leave.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/prefabs/menu_paths.h"
#include "engine/render/sprite_renderer.h"
#include "game/menu/menu_controller.h"
#include "tests/game/menu/panel_scene.h"

namespace game::test {
namespace {

class PanelLook : public PanelScene {
 protected:
  void SetUp() override {
    content::registerMenuPrefabs(e);
    PanelScene::SetUp();
  }
};

TEST_F(PanelLook, APanelComesInInFrontOfItsBackdropWithItsBackButton) {
  const struct {
    const char* path;
    const char* button;
  } panels[] = {
      {content::kStageMapPath, "Start_Button"},          {content::kLifeUpMenuPath, "LifeUpBackButton"},
      {content::kTotalClearMenuPath, "TotalClearBackButton"}, {content::kOptionMenuPath, "Close_Button"},
      {content::kHintsMenuPath, "Hints_Close_Button"},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.path);
    open(p.path);
    eng::GameObject* backdrop = panel->find("Backdrop");
    eng::GameObject* button = panel->find(p.button);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(button, nullptr);
    auto* buttonLook = button->getComponent<eng::SpriteRenderer>();
    float firstAlpha = -1;
    for (int f = 1; f <= 45; ++f) {
      frames(1);
      SCOPED_TRACE(f);
      if (firstAlpha < 0) firstAlpha = buttonLook->color.a;
      const float behind = backdrop->position().z;  // larger z is drawn first
      for (eng::SpriteRenderer* r : panel->getComponentsInChildren<eng::SpriteRenderer>()) {
        if (&r->gameObject() == backdrop) continue;
        EXPECT_LT(r->gameObject().position().z, behind) << r->gameObject().name() << " is drawn under the backdrop";
      }
    }
    EXPECT_LT(firstAlpha, 0.1f) << p.button << " shows whole from the panel's first frame";
    EXPECT_FLOAT_EQ(buttonLook->color.a, 1.f) << p.button << " has come in";
    EXPECT_FLOAT_EQ(button->localScale().x, 1.f);
    e.destroy(panel);
    panel = nullptr;
    frames(1);
  }
}

// The hints' page arrows stand beside the card, clear of its edge and its glow, and inside the screen (the
// arrow's disc is 0.88 of its picture; the main camera shows 7 units either side of the middle).
TEST_F(PanelLook, TheHintsArrowsStandClearOfTheCardAndInsideTheScreen) {
  open(content::kHintsMenuPath);
  frames(45);
  eng::GameObject* card = panel->find("Card");
  ASSERT_NE(card, nullptr);
  const float cardHalf = card->getComponent<eng::SpriteRenderer>()->size.x * 0.5f;
  for (const char* name : {"HintsStrip/Left", "HintsStrip/Right"}) {
    SCOPED_TRACE(name);
    eng::GameObject* arrow = panel->find(name);
    ASSERT_NE(arrow, nullptr);
    const float half = arrow->getComponent<eng::SpriteRenderer>()->size.x * 0.88f * 0.5f;
    const float x = std::abs(arrow->position().x - card->position().x);
    EXPECT_GT(x - half, cardHalf) << "on the card";
    EXPECT_LT(x + half, 7.f - 0.2f) << "at the screen's edge";
  }
}

// The shop, the map and the total clear are removed 0.02 s after their back (or OK) button is tapped, the hints
// 0.05 s after theirs, in the middle of their leave animation; what they showed then leaves on a look-only copy
// instead of vanishing.
TEST_F(PanelLook, APanelRemovedByItsButtonLeavesInsteadOfVanishing) {
  eng::GameObject* title = e.createObject("TitleStandIn");  // where the button leads, as the navigation links it
  const struct {
    const char* path;
    const char* button;
  } panels[] = {
      {content::kStageMapPath, "Start_Button"},
      {content::kLifeUpMenuPath, "LifeUpBackButton"},
      {content::kTotalClearMenuPath, "TotalClearBackButton"},
      {content::kHintsMenuPath, "Hints_Close_Button"},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.path);
    open(p.path);
    frames(60);
    const std::string leaving = panel->name() + "(Leaving)";
    eng::Ref<eng::GameObject> copy = panel;
    auto* back = panel->find(p.button)->getComponent<MenuController>();
    back->GoToNextMenu = title;
    back->onSelect();
    // Frames in which something of the panel is drawn, by the panel itself or by its leaving copy.
    int shownFrames = 0;
    for (int f = 1; f <= 40; ++f) {
      frames(1);
      bool shown = false;
      for (eng::GameObject* o : {copy.get(), e.find(leaving)}) {
        if (!o || o->isDestroying() || !o->activeInHierarchy() || o->lossyScale().x == 0) continue;
        for (eng::SpriteRenderer* r : o->getComponentsInChildren<eng::SpriteRenderer>())
          shown = shown || (r->enabled() && !r->sprite.empty() && r->color.a > 0.05f);
      }
      shownFrames += shown;
    }
    EXPECT_EQ(copy.get(), nullptr) << "the panel itself was removed";
    EXPECT_GE(shownFrames, 8) << "it leaves over about a sixth of a second, not in a frame or two";
    EXPECT_LE(shownFrames, 20);
    EXPECT_EQ(e.find(leaving), nullptr) << "and then it is gone";
    panel = nullptr;
  }
}

}  // namespace
}  // namespace game::test
