// The scripted animator in a real engine: which entry each channel plays in which order for every loop type,
// when the channel flags fall, and what the three concrete controllers do at their first frame, enable and
// disable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/move_object_controller_base.h"

namespace {

using game::MoveObjectActiveController;
using game::MoveObjectController;
using game::MoveObjectControllerBase;
using Loop = MoveObjectControllerBase::LoopTypes;
using Ease = game::MoveObject::EaseType;
using eng::Vec3;

// Shorter than a frame: the step shows its start value in its first frame and its end value in the next, so a
// channel of such steps plays one entry per frame.
constexpr float kQuick = 0.01f;

MoveObjectControllerBase::MoveAnimeParameter mv(float x, Loop loop = Loop::next, int point = 0, float y = 0,
                                                float time = kQuick) {
  return {{x, y, 0}, time, 0, loop, point, Ease::linear};
}

struct Rig {
  eng::Engine engine;
  eng::GameObject* obj = engine.createObject("Animated");

  // Runs n frames and returns the change of local x (and y) in each.
  std::vector<float> xSteps(int n, std::vector<float>* ySteps = nullptr) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      const Vec3 before = obj->localPosition();
      engine.frame();
      const Vec3 after = obj->localPosition();
      out.push_back(std::round((after.x - before.x) * 1000.f) / 1000.f);
      if (ySteps) ySteps->push_back(std::round((after.y - before.y) * 1000.f) / 1000.f);
    }
    return out;
  }
};

// The controller starts its channels in the first frame; the first step's end value arrives in the second.
TEST(MoveChannel, PlaysTheEntriesInTheOrderOfTheirLoopTypes) {
  struct Case {
    const char* what;
    std::vector<MoveObjectControllerBase::MoveAnimeParameter> list;
    std::vector<float> steps;  // x change per frame from the second frame on
    bool flagAtEnd;            // isMove after those frames
  };
  const Case cases[] = {
      {"Reverse turns at the last entry and next turns back at the first",
       {mv(1), mv(2), mv(4, Loop::Reverse)},
       {1, 2, 4, 2, 1, 2, 4, 2, 1},
       true},
      {"Loop jumps back to its loop point and counts as finished",
       {mv(1), mv(2), mv(4), mv(8, Loop::Loop, 1)},
       {1, 2, 4, 8, 2, 4, 8, 2, 4},
       false},
      {"End is not played; the channel stops a frame later",
       {{{1, 0, 5}, kQuick, 0, Loop::next, 0, Ease::linear}, mv(2, Loop::End)},
       {1, 0, 0, 0},
       false},
      {"a single next entry repeats for ever", {mv(1)}, {1, 1, 1, 1, 1}, true},
      {"an entry of no time changes nothing and the channel goes straight on",
       {mv(100, Loop::next, 0, 0, 0), mv(1, Loop::Loop, 0)},
       {1, 1, 1, 1},
       false},
      {"a list that steps past its last entry ends instead of reading outside it",
       {mv(1), mv(2)},
       {1, 2, 0, 0, 0},
       false},
  };
  for (const Case& c : cases) {
    Rig rig;
    auto* anim = rig.obj->addComponent<MoveObjectController>();
    anim->mMoveParamList = c.list;
    rig.engine.frame();
    EXPECT_TRUE(anim->isMove || c.list.size() == 0) << c.what;
    EXPECT_EQ(rig.xSteps(int(c.steps.size())), c.steps) << c.what;
    EXPECT_EQ(anim->isMove, c.flagAtEnd) << c.what;
    EXPECT_EQ(rig.obj->localPosition().z, 0.f) << c.what << ": a played step never moves z";
  }
}

TEST(MoveChannel, WarpJumpsAtOnceAndPlaysTheNextEntryWhateverItsType) {
  Rig rig;
  auto* anim = rig.obj->addComponent<MoveObjectController>();
  // The warp moves y; the played entries move x.
  anim->mMoveParamList = {mv(0, Loop::Warp, 0, 5), mv(1), mv(2, Loop::Loop, 0)};
  rig.engine.frame();
  EXPECT_EQ(rig.obj->localPosition().y, 5.f) << "the warp is applied in the frame the channel starts";
  std::vector<float> ys;
  EXPECT_EQ(rig.xSteps(6, &ys), (std::vector<float>{1, 2, 1, 2, 1, 2}));
  // After the Loop entry the next cycle meets the warp again, in the same frame.
  EXPECT_EQ(ys, (std::vector<float>{0, 5, 0, 5, 0, 5}));
}

TEST(MoveChannel, InitSetsTheAbsolutePositionAndWaitsItsWaitTime) {
  Rig rig;
  rig.obj->setLocalPosition({7, 7, 7});
  auto* anim = rig.obj->addComponent<MoveObjectController>();
  anim->mMoveParamList = {{{3, 1, 2}, 0, 0.1f, Loop::Init, 0, Ease::linear}, mv(1, Loop::End), mv(0, Loop::End)};
  rig.engine.frame();
  EXPECT_EQ(rig.obj->localPosition(), (Vec3{3, 1, 2})) << "all three components, at once";
  // Six frames of the wait, then the entry after the Init is played even though its own type is End.
  rig.xSteps(6);
  EXPECT_EQ(rig.obj->localPosition().x, 3.f);
  rig.xSteps(3);
  EXPECT_EQ(rig.obj->localPosition().x, 4.f);
  rig.xSteps(3);
  EXPECT_FALSE(anim->isMove);
}

TEST(MoveChannel, AZeroTimeListNeverHoldsTheFrame) {
  Rig rig;
  auto* anim = rig.obj->addComponent<MoveObjectController>();
  anim->mMoveParamList = {mv(1, Loop::next, 0, 0, 0), mv(0, Loop::Warp, 0, 1)};
  for (int i = 0; i < 5; ++i) rig.engine.frame();  // returns: the channel yields between empty cycles
  EXPECT_TRUE(anim->isMove);
  EXPECT_GT(rig.obj->localPosition().y, 0.f) << "the warp keeps being applied, a few times per frame at most";
  EXPECT_LT(rig.obj->localPosition().y, 20.f);
}

TEST(ScaleChannel, PlaysItsEndEntryBeforeStoppingAndKeepsAxesAtZero) {
  Rig rig;
  rig.obj->setLocalScale({2, 3, 4});
  auto* anim = rig.obj->addComponent<MoveObjectController>();
  // The first step holds for 0.3 s after its tween, so its end value can be read.
  anim->mScaleParamList = {{{1, 0.5f, 0}, 0.5f, 0.3f, Loop::next, 0, Ease::linear},
                           {{0, 2, 0}, 0.5f, 0, Loop::End, 0, Ease::linear}};
  for (int i = 0; i < 36; ++i) rig.engine.frame();
  EXPECT_EQ(rig.obj->localScale(), (Vec3{2, 1.5f, 4})) << "factors of the scale at creation; 0 keeps the axis";
  EXPECT_TRUE(anim->isScale);
  for (int i = 0; i < 60; ++i) rig.engine.frame();
  EXPECT_EQ(rig.obj->localScale(), (Vec3{2, 6, 4})) << "the End entry is played";
  EXPECT_FALSE(anim->isScale);
  EXPECT_TRUE(anim->isAnimeEnd());
}

TEST(RotationChannel, OneEntrySpinsForEverAndDoesNotHoldTheFlag) {
  Rig rig;
  auto* anim = rig.obj->addComponent<MoveObjectController>();
  anim->mRotationParamList = {{90, 5, 5, Loop::End, 3, Ease::punch}};
  rig.engine.frame();
  EXPECT_FALSE(anim->isRotation);
  EXPECT_TRUE(anim->isRotationAnimeLoop);
  const float z0 = rig.obj->localEuler().z;
  for (int i = 0; i < 60; ++i) rig.engine.frame();
  EXPECT_NEAR(rig.obj->localEuler().z - z0, 90.f, 0.01f) << "90 degrees a second; time and loop type ignored";
}

TEST(RotationChannel, TwoEntriesTurnByTheirAmounts) {
  Rig rig;
  auto* anim = rig.obj->addComponent<MoveObjectController>();
  anim->mRotationParamList = {{30, kQuick, 0, Loop::next, 0, Ease::linear}, {0, 0, 0, Loop::End, 0, Ease::linear}};
  for (int i = 0; i < 4; ++i) rig.engine.frame();
  EXPECT_FLOAT_EQ(rig.obj->localEuler().z, 30.f);
  EXPECT_FALSE(anim->isRotation);
}

TEST(AlphaChannel, FadesEverySpriteOfTheSubtreeOrOnlyItsOwn) {
  for (bool withChildren : {true, false}) {
    Rig rig;
    auto* own = rig.obj->addComponent<eng::SpriteRenderer>();
    auto* child = rig.engine.createObject("Child", rig.obj)->addComponent<eng::SpriteRenderer>();
    child->color = {0.2f, 0.4f, 0.6f, 1};
    auto* anim = rig.obj->addComponent<MoveObjectController>();
    anim->AlphaAnimeWithChildren = withChildren;
    anim->mAlphaParamList = {{-1, 0.3f, 0, Loop::next, 0, Ease::linear}, {0, 0, 0, Loop::End, 0, Ease::linear}};
    for (int i = 0; i < 21; ++i) rig.engine.frame();
    EXPECT_FLOAT_EQ(own->color.a, 0.f);
    EXPECT_FLOAT_EQ(child->color.a, withChildren ? 0.f : 1.f);
    EXPECT_FLOAT_EQ(child->color.r, 0.2f) << "only the alpha changes";
    // An Init entry sets its alpha whatever the current one.
    anim->mAlphaParamList = {{0.5f, 0, 0, Loop::Init, 0, Ease::linear}, {0, 0, 0, Loop::End, 0, Ease::linear}};
    anim->MoveMain();
    EXPECT_FLOAT_EQ(own->color.a, 0.5f);
  }
}

TEST(ActiveController, DisablingRestoresTheOriginalsAndEnablingRestartsFromTheFirstEntry) {
  Rig rig;
  rig.obj->setLocalPosition({1, 2, 3});
  rig.obj->setLocalEuler({10, 20, 30});
  // Authored while inactive, like a scene's object: its hooks run when it first becomes active.
  rig.obj->setActive(false);
  auto* anim = rig.obj->addComponent<MoveObjectActiveController>();
  anim->mMoveParamList = {mv(4, Loop::next, 0, 0, 1.f), mv(0, Loop::End)};
  anim->mScaleParamList = {{{3, 3, 3}, 1.f, 0, Loop::next, 0, Ease::linear},
                           {{0, 0, 0}, 0, 0, Loop::End, 0, Ease::linear}};
  rig.obj->setActive(true);
  for (int i = 0; i < 30; ++i) rig.engine.frame();
  EXPECT_NEAR(rig.obj->localPosition().x, 3.f, 0.1f) << "half-way";
  rig.obj->setActive(false);
  EXPECT_EQ(rig.obj->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(rig.obj->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(rig.obj->euler(), (Vec3{10, 20, 0}));
  for (int i = 0; i < 90; ++i) rig.engine.frame();
  EXPECT_EQ(rig.obj->localPosition().x, 1.f) << "no channel runs while inactive";
  rig.obj->setActive(true);
  EXPECT_TRUE(anim->isMove);
  for (int i = 0; i < 70; ++i) rig.engine.frame();
  EXPECT_FLOAT_EQ(rig.obj->localPosition().x, 5.f) << "replayed from entry 0";
  EXPECT_TRUE(anim->isAnimeEnd());
}

TEST(Controllers, ClearOnlyDropsTheFlags) {
  Rig rig;
  auto* anim = rig.obj->addComponent<MoveObjectController>();
  anim->mMoveParamList = {mv(1)};
  rig.engine.frame();
  anim->Clear();
  EXPECT_TRUE(anim->isAnimeEnd());
  EXPECT_EQ(rig.xSteps(2), (std::vector<float>{1, 1})) << "the channel goes on";
}

TEST(Controllers, TheBaseOnlyInitsAtItsFirstFrameAndFixesADamageParent) {
  struct Plain : MoveObjectControllerBase {
    ENG_CLONEABLE(Plain)
  };
  Rig rig;
  eng::GameObject* parent = rig.engine.createObject("Hazard");
  parent->setTag("DamageObject");
  parent->setLocalPosition({5, 3, 0});
  parent->setLocalScale({2, 2, 2});
  eng::GameObject* child = rig.engine.createObject("Deco", parent);
  auto* anim = child->addComponent<Plain>();
  anim->UseLocalTransform = false;
  anim->mMoveParamList = {mv(1)};
  rig.engine.frame();
  EXPECT_EQ(parent->position(), (Vec3{0, 3, 0}));
  EXPECT_EQ(parent->localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(anim->isMove) << "no channel starts by itself";
}

}  // namespace
