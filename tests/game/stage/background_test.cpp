// Backgrounds: the layers' drift and wrap, the camera's speed-up, the pause, the background-set switch with its
// cross-fade, and the marker templates the planets take from the controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/bg_controller.h"
#include "game/stage/map_bg_object.h"
#include "game/stage/planet_object.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

// Builds a small scene of six tagged scrolling layers, three background sets of which BG01 alone
// starts active, and one controller, then checks how they behave frame by frame. Build keeps
// pointers to the layers, sets and controller, and the tests use these to call the controller,
// advance time with frames() and read back positions, alphas and active flags. The order of layers
// and sets matters, because the tests address both by index. Planet marker templates and texture
// scrolling are checked in the same scene.
class Background : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    // The speed and membership tables in the drift test follow this order, and layers.back() must
    // stay the front layer for the wrap test.
    for (const char* tag : {"MapBGBack", "MapBGMiddle", "MapBGMiddle2", "MapBGMiddle3", "MapBGMiddle4", "MapBGFront"}) {
      eng::GameObject* o = en.createObject(tag);
      o->setTag(tag);
      o->addComponent<eng::SpriteRenderer>();
      layers.push_back(o->addComponent<MapBGObject>());
    }
    eng::GameObject* root = en.createObject("MapBGRoot");
    root->setTag("MapBGRoot");
    for (const char* n : {"BG01", "BG02", "BG03"}) {
      eng::GameObject* set = en.createObject(n, root);
      en.createObject("Sky", set)->addComponent<eng::SpriteRenderer>();
      en.createObject("Cloud", set)->addComponent<eng::MeshRenderer>();
      set->setActive(std::string(n) == "BG01");
      sets.push_back(set);
    }
    bg = en.createObject("BGController")->addComponent<BGController>();
    // The opening set: the first successful ChangeBG to another name hides this one.
    bg->mStarge1Object = sets[0];
  }
  // Index 0 to 2 means BG01 to BG03. The set must hold a Sky child with a sprite, as nothing here
  // checks for null.
  float spriteAlpha(int set) { return sets[size_t(set)]->find("Sky")->getComponent<eng::SpriteRenderer>()->color.a; }
  float meshAlpha(int set) {
    return sets[size_t(set)]->find("Cloud")->getComponent<eng::MeshRenderer>()->material.color.a;
  }
  std::vector<MapBGObject*> layers;
  std::vector<eng::GameObject*> sets;
  BGController* bg = nullptr;
};

TEST_F(Background, LayersDriftByTheirTagAndFasterOnlyForTheCollectedLayersWhileTheCameraRises) {
  gs->_SwingBGScrollSpeed = 1.f;
  gs->_SwingBGAddScrollSpeed = 0.5f;
  // Distance per frame at speed 1, so a still MapBGBack moves 10 * 1 * -0.004 = -0.04 in ten
  // frames, and -0.06 while rising.
  const float factor[] = {-0.004f, -0.005f, -0.006f, -0.007f, -0.008f, -0.02f};
  // MapBGMiddle2 to MapBGMiddle4 keep their base speed even while the camera rises.
  const bool collected[] = {true, true, false, false, false, true};
  EXPECT_EQ(bg->MapBGObjectList.size(), 3u);
  EXPECT_EQ(bg->MapBGBackList.size() + bg->MapBGMiddleList.size() + bg->MapBGFrontList.size(), 3u);
  for (bool rising : {false, true}) {
    // Back to zero, so that the second pass measures just its own ten frames.
    for (MapBGObject* l : layers) l->gameObject().setPosition({0, 0, 0});
    bg->IsStartBGMove(rising);
    EXPECT_EQ(bg->mIsStartBGMove, rising);
    frames(10);
    for (size_t i = 0; i < layers.size(); ++i) {
      const float speed = 1.f + (rising && collected[i] ? 0.5f : 0.f);
      EXPECT_NEAR(layers[i]->gameObject().position().y, 10 * speed * factor[i], 1e-4f)
          << layers[i]->gameObject().tag() << (rising ? " rising" : " still");
    }
  }
  // A tag without a factor gives zero, which means no drift.
  EXPECT_EQ(MapBGObject::TagFactor("Untagged"), 0.f);
}

TEST_F(Background, AFrontLayerWrapsToTheTopAndAPauseFreezesIt) {
  gs->_SwingBGScrollSpeed = 1.f;
  eng::GameObject& front = layers.back()->gameObject();
  // One step of -0.02 takes this to -36.01, past the lower limit. The layer lands on exactly 60,
  // without carrying over the 0.01 it overshot.
  front.setPosition({0, -35.99f, 0});
  frames(1);
  EXPECT_EQ(front.position().y, 60.f);
  frames(1);
  EXPECT_NEAR(front.position().y, 59.98f, 1e-4f);
  pause->IsPause = true;
  // Unpaused, five frames would have moved it another 0.1 down.
  frames(5);
  EXPECT_NEAR(front.position().y, 59.98f, 1e-4f);
}

TEST_F(Background, TheFirstChangeCutsAndLaterChangesCrossFadeOverTwoSeconds) {
  // Naming the set already on show still counts as the first change, so the BG02 call after it
  // fades instead of cutting.
  bg->ChangeBG("BG01");
  EXPECT_TRUE(sets[0]->activeSelf()) << "the opening set is the one named";
  EXPECT_EQ(bg->OldFolderName, "BG01");
  bg->ChangeBG("BG02");
  EXPECT_TRUE(sets[1]->activeSelf());
  // Half a second into the two-second fade, so both alphas are on their way.
  frames(30);
  EXPECT_GT(spriteAlpha(1), 0.f);
  EXPECT_LT(spriteAlpha(0), 1.f);
  EXPECT_NEAR(spriteAlpha(0), meshAlpha(0), 1e-6f) << "meshes fade with the sprites";
  EXPECT_TRUE(sets[0]->activeSelf()) << "both sets show during the fade";
  // 130 frames in all, beyond the 120 that two seconds take, so the old set is now inactive.
  frames(100);
  EXPECT_FALSE(sets[0]->activeSelf());
  EXPECT_EQ(spriteAlpha(1), 1.f);
  EXPECT_EQ(meshAlpha(1), 1.f);
  EXPECT_EQ(bg->OldBGObject.get(), sets[1]);

  // The set already shown, and a set that does not exist, change nothing.
  bg->ChangeBG("BG02");
  bg->ChangeBG("BG99");
  // Gives a fade started by mistake time to show in the alphas.
  frames(5);
  EXPECT_EQ(bg->OldFolderName, "BG02");
  EXPECT_EQ(spriteAlpha(1), 1.f);
  EXPECT_FALSE(sets[0]->activeSelf());
  EXPECT_FALSE(sets[2]->activeSelf());
}

TEST_F(Background, AFirstChangeToAnotherSetHidesTheOpeningSetWithoutAFade) {
  bg->ChangeBG("BG77");  // unknown: the opening set stays
  EXPECT_TRUE(sets[0]->activeSelf());
  // A failed lookup does not use up the first change, so BG03 below still cuts.
  EXPECT_EQ(bg->OldBGObject.get(), nullptr);
  bg->ChangeBG("BG03");
  EXPECT_FALSE(sets[0]->activeSelf());
  EXPECT_TRUE(sets[2]->activeSelf());
  // No frame has run since the change, so full alpha here means there was no fade.
  EXPECT_EQ(spriteAlpha(2), 1.f);
}

// The set's name comes from the stage table: one missing from the scene is said once, by name.
TEST_F(Background, ASetMissingFromTheSceneIsWarnedOnceByName) {
  testing::internal::CaptureStderr();
  bg->ChangeBG("BG-not-in-scene");
  bg->ChangeBG("BG02");
  bg->ChangeBG("BG-not-in-scene");
  const std::string said = testing::internal::GetCapturedStderr();
  // Counts every line written to stderr, so any other message would fail this too. The successful
  // change in between shows that the missing name stays remembered.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("[warning] background set \"BG-not-in-scene\""), std::string::npos) << said;
  EXPECT_TRUE(sets[1]->activeSelf()) << "the background shown stays";
}

TEST_F(Background, ATextureScrollerWrapsItsOffsetInTheDirectionOfTravel) {
  struct Case {
    eng::Vec2 scroll, start, after;  // one frame moves the offset by scroll / 60
  };
  // At 60 frames a second, 0.95 + 0.1 = 1.05 wraps to 0.05, and 0.05 - 0.1 wraps to 0.95. Moving
  // down, 0.1 - 0.1 reaches the edge and becomes 1, not 0. An axis without scroll is left alone,
  // even outside 0 to 1.
  const std::vector<Case> cases = {{{6, 0}, {0.95f, 0.5f}, {0.05f, 0.5f}},
                                   {{-6, 3}, {0.05f, 0.2f}, {0.95f, 0.25f}},
                                   {{0, -6}, {0.4f, 0.1f}, {0.4f, 1.0f}},
                                   {{0, 0}, {1.5f, -0.5f}, {1.5f, -0.5f}}};
  for (const Case& c : cases) {
    eng::GameObject* o = e.createObject("Band");
    auto* mesh = o->addComponent<eng::MeshRenderer>();
    mesh->material.mainTextureOffset = c.start;
    o->addComponent<TextureUVController>()->_TextureScroll = c.scroll;
    frames(1);
    EXPECT_NEAR(mesh->material.mainTextureOffset.x, c.after.x, 1e-4f);
    EXPECT_NEAR(mesh->material.mainTextureOffset.y, c.after.y, 1e-4f);
    e.destroy(o);
  }
}

TEST_F(Background, PlanetsTakeTheirMarkersFromTheController) {
  EXPECT_NE(bg->mStarObjectPrefab.get(), nullptr);
  EXPECT_NE(bg->mRainbowObjectPrefab.get(), nullptr);
  EXPECT_TRUE(bg->BeforeMenuObject.empty());
  // Empty builders are enough, since the test looks only at the clone's name, taken from the last
  // part of the path.
  e.resources().registerTemplate("test/Star", [](eng::Engine&, eng::GameObject&) {});
  e.resources().registerTemplate("test/Rainbow", [](eng::Engine&, eng::GameObject&) {});
  // Set before the planet is spawned, because it takes its markers from the controller as it
  // starts up.
  bg->mStarObjectPrefab = e.resources().loadTemplate("test/Star");
  bg->mRainbowObjectPrefab = e.resources().loadTemplate("test/Rainbow");
  eng::GameObject* root = spawn("prefab/Planettest", {0, 5, 0}, mapRoot);
  frames(1);
  auto* planet = root->getComponentInChildren<PlanetObject>();
  ASSERT_NE(planet, nullptr);
  ASSERT_NE(planet->ClearStarObject.get(), nullptr);
  EXPECT_EQ(planet->ClearStarObject->name(), "Star(Clone)");
  EXPECT_EQ(planet->RainbowStarObject->name(), "Rainbow(Clone)");

  // Without a controller the planets load the common templates themselves.
  e.destroy(&bg->gameObject());
  // Lets a frame pass so that the next planet starts with the controller gone.
  frames(1);
  eng::GameObject* other = spawn("prefab/Planettest", {0, 9, 0}, mapRoot);
  frames(1);
  auto* p2 = other->getComponentInChildren<PlanetObject>();
  ASSERT_NE(p2->ClearStarObject.get(), nullptr);
  // ClearStar instead of Star shows which source was used; the rainbow marker has the same name
  // either way.
  EXPECT_EQ(p2->ClearStarObject->name(), "ClearStar(Clone)");
  EXPECT_EQ(p2->RainbowStarObject->name(), "Rainbow(Clone)");
}

}  // namespace
}  // namespace game::test
