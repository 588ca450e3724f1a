// Hazards: texture scroll, meteors, the guarded destruction, the stop penalty, the test field, coins, effects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/menu/menu_move_object_controller.h"
#include "game/menu/tutorial_manager.h"
#include "game/stage/bar.h"
#include "game/stage/coin_object.h"
#include "game/stage/effect_object.h"
#include "game/stage/gimmick_damage_object.h"
#include "game/stage/map_object_manager.h"
#include "game/stage/meteor_object.h"
#include "game/stage/penalty_controller.h"
#include "game/stage/planet_object.h"
#include "game/swing/user_camera.h"
#include "tests/game/stage/field_scene.h"

namespace game::test {
namespace {

using SE = SoundManager::SE;
using Hazards = FieldScene;

TEST_F(Hazards, TextureScrollWrapsInTheDirectionOfTravel) {
  struct Case {
    eng::Vec2 scroll, start;
    bool wraps;
  };
  // One frame moves the offset by scroll / 60.
  const std::vector<Case> cases = {{{6, 0}, {0.95f, 0}, true},
                                   {{-6, 0}, {0.05f, 0}, true},
                                   {{0, 6}, {0, 0.95f}, true},
                                   {{6, 0}, {0.5f, 0}, false},
                                   {{0, 0}, {1.5f, -0.5f}, false}};
  for (const Case& c : cases) {
    eng::GameObject* o = e.createObject("Gimmick", mapRoot);
    auto* mesh = o->addComponent<eng::MeshRenderer>();
    mesh->material.mainTextureOffset = c.start;
    auto* g = o->addComponent<GimmickDamageObject>();
    g->_TextureScroll = c.scroll;
    frames(1);  // the first frame sets up and scrolls once
    const eng::Vec2 off = mesh->material.mainTextureOffset;
    const eng::Vec2 moved = c.start + c.scroll * (1.f / 60.f);  // one frame's step
    if (c.wraps) {
      EXPECT_GE(off.x, 0.f);
      EXPECT_LT(off.x, 1.f);
      EXPECT_GE(off.y, 0.f);
      EXPECT_LT(off.y, 1.f);
      // Summed over both axes, the difference from the unwrapped position must be one whole
      // texture, which rules out a reset to 0 or a clamp.
      EXPECT_NEAR(std::fabs(off.x - moved.x) + std::fabs(off.y - moved.y), 1.f, 1e-4f);
    } else {
      EXPECT_NEAR(off.x, moved.x, 1e-5f);
      EXPECT_NEAR(off.y, moved.y, 1e-5f);
    }
    e.destroy(o);
  }
}

// The start point and size vary from one meteor to the next, so twenty are spawned and checked
// against ranges instead of exact values.
TEST_F(Hazards, MeteorsStartOnTheUpperHalfCircleAndFlyBackAcrossTheCharacter) {
  chara->Position({0, 0, 0});
  for (int i = 0; i < 20; ++i) {
    eng::GameObject* m = spawn("prefab/common/MeteorObject", {}, mapRoot);
    auto* meteor = m->getComponent<MeteorObject>();
    meteor->Initialize();
    const eng::Vec3 p = m->position();
    EXPECT_NEAR(std::hypot(p.x, p.y), 25.f, 1e-3f);
    EXPECT_GE(p.y, -1e-4f);
    // Heading back: the velocity points from the start towards the character's side.
    EXPECT_LE(meteor->spd.x * p.x + meteor->spd.y * p.y, 1e-6f);
    EXPECT_EQ(meteor->mLimitTime, 8.f);
    const float s = m->localScale().x;
    EXPECT_GE(s, gs->MeteorSizeMin());
    EXPECT_LE(s, gs->MeteorSizedMax());
  }
  StageObjectManager::StargeParameter param;
  // Equal minimum and maximum leave one possible value, which makes the result exact: the size
  // must be 2.
  param.MeteorSpdMin = param.MeteorSpdMax = 0.5f;
  param.MeteorSizeMin = param.MeteorSizeMax = 2.f;
  chara->Position({1, 2, 3});
  eng::GameObject* m = spawn("prefab/common/MeteorObject_b", {}, mapRoot);
  auto* meteor = m->getComponent<MeteorObject>();
  // The second argument is a depth offset from the character: 3 - 0.5 gives the expected z of 2.5.
  meteor->Initialize(param, -0.5f);
  EXPECT_EQ(meteor->mLimitTime, 12.f);
  EXPECT_FLOAT_EQ(m->position().z, 2.5f);
  EXPECT_FLOAT_EQ(m->localScale().x, 2.f);
}

TEST_F(Hazards, AMeteorFliesPerFramePlaysItsSoundOnceAndLivesItsTime) {
  gs->_MeteorPlaySEDist = 15;
  chara->Position({0, 0, 0});
  eng::GameObject* m = spawn("prefab/common/MeteorObject", {}, mapRoot);
  auto* meteor = m->getComponent<MeteorObject>();
  meteor->Initialize();
  // The speed is in units per frame, not per second: from y = 20, three frames lead to 17 and two
  // more to 15, the sound distance set above.
  meteor->spd = {0, -1, 0};
  m->setPosition({0, 20, 0});
  eng::Ref<eng::GameObject> ref = m;
  frames(3);
  EXPECT_NEAR(m->position().y, 17.f, 1e-4f);
  EXPECT_EQ(sound->count(SE::METEOR_POP), 0);
  frames(2);  // 15 away: the sound plays
  EXPECT_EQ(sound->count(SE::METEOR_POP), 1);
  frames(20);  // closer, then past the character and back out
  EXPECT_EQ(sound->count(SE::METEOR_POP), 1);
  // Stopping the meteor at y = -5 leaves its lifetime as the one thing still running.
  meteor->spd = {0, 0, 0};
  // 25 frames have passed, so 454 more make 479, one short of the 480 in 8 seconds. The two frames
  // after that cross the limit.
  frames(8 * 60 - 25 - 1);
  EXPECT_TRUE(ref);
  frames(2);
  EXPECT_FALSE(ref);
}

// Position and remaining time are compared exactly, so even one frame of movement or countdown
// during the pause fails the test. The last frame shows that both carry on from where they
// stopped.
TEST_F(Hazards, PauseFreezesMeteorsAndTheirLifetime) {
  eng::GameObject* m = spawn("prefab/common/MeteorObject", {}, mapRoot);
  auto* meteor = m->getComponent<MeteorObject>();
  meteor->Initialize();
  frames(1);
  const eng::Vec3 p = m->position();
  const float life = meteor->mLimitTime;
  pause->IsPause = true;
  frames(30);
  EXPECT_EQ(m->position(), p);
  EXPECT_EQ(meteor->mLimitTime, life);
  pause->IsPause = false;
  frames(1);
  EXPECT_NE(m->position(), p);
  EXPECT_LT(meteor->mLimitTime, life);
}

// Dead() turns true within the call, while the object itself is gone after the next frame. Code
// running in between can therefore still reach a meteor that counts as dead.
TEST_F(Hazards, DestroyIsGuardedAgainstASecondCall) {
  eng::GameObject* m = spawn("prefab/common/MeteorObject", {}, mapRoot);
  auto* meteor = m->getComponent<MeteorObject>();
  eng::Ref<eng::GameObject> ref = m;
  EXPECT_FALSE(meteor->Dead());
  meteor->Destroy();
  EXPECT_TRUE(meteor->Dead());
  meteor->Destroy();
  frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(Hazards, ATemplateRootsColliderIsSwitchedOffUnlessTheRootHurts) {
  for (bool hurts : {false, true}) {
    eng::GameObject* root = e.createObject("Root", mapRoot);
    if (hurts) root->setTag("DamageObject");
    auto* rootCollider = root->addComponent<eng::CircleCollider2D>();
    // The gimmick sits on a child and, in its first frame, switches off the collider of the root
    // above it. The DamageObject tag on the root prevents that.
    e.createObject("Gimmick", root)->addComponent<GimmickDamageObject>();
    frames(1);
    EXPECT_EQ(rootCollider->enabled(), hurts);
  }
}

// Adds the camera, start bar, tutorial manager and arrow that the penalty works with, using short
// times so that thresholds fall on countable frames: 30 for the arrow, 60 for the first meteor,
// then 30 between meteors.
class Penalty : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    cam = en.createObject("Camera")->addComponent<UserCamera>();
    bar = en.createObject("Bar")->addComponent<Bar>();
    en.store().setInt("Tutorial", 0);  // a save past its guided first run
    tutorial = en.createObject("Tutorial")->addComponent<TutorialManager>();
    arrow = en.createObject("UpArrow");
    penalty = en.createObject("Penalty")->addComponent<PenaltyController>();
    penalty->mUpArrow = arrow;
    penalty->mStopCharacterDispUpArrowTime = 0.5f;
    penalty->mStopCharacterPenaltyTime = 1.f;
    penalty->mStopCharacterparam.MeteorTimeMin = penalty->mStopCharacterparam.MeteorTimeMax = 0.5f;
  }
  void SetUp() override {
    FieldScene::SetUp();
    // The base SetUp has already run a frame with the arrow active, so it is hidden here to give
    // each test a known start.
    arrow->setActive(false);
  }
  // Holds the camera still (or climbing) for n frames.
  void stand(int n, bool still = true) {
    // Both flags are written again before each frame, so a value that a component sets during one
    // frame does not carry over into the next.
    for (int i = 0; i < n; ++i) {
      bar->isStart = true;
      cam->IsStop = still;
      e.frame();
    }
  }
  // Counts below the map root, so a meteor is seen here when the penalty parents it there.
  int meteors() const { return int(mapRoot->getComponentsInChildren<MeteorObject>().size()); }
  UserCamera* cam = nullptr;
  Bar* bar = nullptr;
  TutorialManager* tutorial = nullptr;
  eng::GameObject* arrow = nullptr;
  PenaltyController* penalty = nullptr;
};

TEST_F(Penalty, StandingStillShowsTheArrowThenDropsMeteorsUntilTheCharacterClimbs) {
  // One climbing frame first puts the countdowns at their full values.
  stand(1, false);
  // 29 frames are 0.48 s, just under the arrow's 0.5 s; the next two bring it to 31 and past it.
  // Both countdowns run from the moment the character stops, so the first meteor is due at 60
  // frames, not 60 after the arrow.
  stand(29);
  EXPECT_FALSE(arrow->activeSelf());
  stand(2);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(meteors(), 0);
  stand(30);
  EXPECT_EQ(meteors(), 1);  // after the full penalty time
  stand(30);
  EXPECT_EQ(meteors(), 2);  // then at the parameter's interval
  stand(1, false);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_FLOAT_EQ(penalty->mStopCharacterPenaltyTimeCount, 1.f);
  // 50 frames are 0.83 s, short of the 1 s penalty. Without a restart of the meteor interval,
  // another one would have dropped by now.
  stand(50);
  EXPECT_EQ(meteors(), 2);  // both countdowns started again
}

TEST_F(Penalty, TheArrowsPopInRestartsEachTimeItShows) {
  using Loop = MoveObjectControllerBase::LoopTypes;
  using Ease = MoveObject::EaseType;
  auto* pop = arrow->addComponent<MenuStartMoveObjectController>();
  // The scale runs from 0.5 to 1 in 0.2 s, about 12 frames. The zeros in the End entry are not a
  // target, as the arrow must rest at 1.
  pop->mScaleParamList = {{{0.5f, 0.5f, 1}, 0, 0, Loop::Init, 0, Ease::linear},
                          {{1, 1, 1}, 0.2f, 0, Loop::next, 0, Ease::linear},
                          {{0, 0, 0}, 0, 0, Loop::End, 0, Ease::linear}};
  // The second round matters most: its climbing frame hides the arrow, and showing it again must
  // replay the pop from the small scale instead of keeping the finished 1.
  for (int round = 0; round < 2; ++round) {
    stand(1, false);
    stand(31);
    ASSERT_TRUE(arrow->activeSelf());
    EXPECT_LT(arrow->localScale().x, 0.8f) << "round " << round << ": the pop starts small";
    stand(20);
    EXPECT_NEAR(arrow->localScale().x, 1.f, 1e-3f) << "round " << round;
  }
}

TEST_F(Penalty, TutorialStageShowsTheArrowButDropsNoMeteors) {
  tutorial->IsTutorialStage = true;
  stand(1, false);
  // 200 frames are over three times the penalty time, so a missing meteor cannot be a matter of
  // waiting longer.
  stand(200);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(meteors(), 0);
}

TEST_F(Penalty, NothingHappensAfterGameOverUntilAContinue) {
  stand(1, false);
  // 40 frames lie between the arrow's 30 and the first meteor's 60, so the game over arrives with
  // the arrow up and no meteor dropped.
  stand(40);
  ASSERT_TRUE(arrow->activeSelf());
  EventManager::Send(GameEvent::GameOver);
  // No frame runs between the send and this check: the event handler itself must hide the arrow.
  EXPECT_FALSE(arrow->activeSelf());
  stand(200);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_EQ(meteors(), 0);
  penalty->Continue();
  stand(40);
  EXPECT_TRUE(arrow->activeSelf());
}

class TestField : public FieldScene {
 protected:
  void Build(eng::Engine& en) override {
    // A tagged object that is there before the field is built; the manager must clear it away.
    en.createObject("Stray")->setTag("DamageObject");
    field = en.createObject("Field")->addComponent<MapObjectManager>();
  }
  MapObjectManager* field = nullptr;
};

TEST_F(TestField, BuildsAColumnOfPlanetsWithACoinBesideEach) {
  frames(1);
  EXPECT_EQ(e.find("Stray"), nullptr);
  const int n = gs->MapObjectMax();
  ASSERT_EQ(int(field->MapObjectList.size()), n);
  // The first slot stays in the list but is empty, so the list has n entries while there are n - 1
  // planets and n - 1 coins. Code walking the list has to expect the empty reference.
  EXPECT_FALSE(field->MapObjectList.front());  // the first one makes room for the character
  float prevY = -1e9f;
  for (int i = 1; i < n; ++i) {
    eng::GameObject* o = field->MapObjectList[size_t(i)].get();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parent(), mapRoot);
    EXPECT_LT(std::fabs(o->position().x), gs->MapObjectPosXMax());
    EXPECT_GE(o->position().y, prevY);  // every step goes up (angles of the upper half circle)
    prevY = o->position().y;
    const float s = o->localScale().x;
    EXPECT_GE(s, gs->MapObjectSclMin());
    EXPECT_LE(s, gs->MapObjectSclMax());
  }
  EXPECT_EQ(int(mapRoot->getComponentsInChildren<CoinObject>().size()), n - 1);
  EXPECT_EQ(int(mapRoot->getComponentsInChildren<PlanetObject>().size()), n - 1);
}

TEST_F(TestField, MeteorsFallOnlyAfterTheFirstAnchor) {
  gs->_MeteorFallTimeMin = gs->_MeteorFallTimeMax = 0.5f;
  frames(1);
  // The settings change after the scene's first frame, so the running countdown is set by hand as
  // well.
  field->mMeteorTime = 0.5f;
  // 60 frames are twice the interval, so the missing anchor event is what holds the meteors back.
  frames(60);
  EXPECT_EQ(mapRoot->getComponentsInChildren<MeteorObject>().size(), 0u);
  EventManager::Send(GameEvent::StartSetAnchor);
  frames(31);
  EXPECT_EQ(mapRoot->getComponentsInChildren<MeteorObject>().size(), 1u);
  gs->_IsMeteorFall = false;
  // Two seconds would be enough for four more meteors; the switch stops new ones and leaves the
  // one in flight.
  frames(120);
  EXPECT_EQ(mapRoot->getComponentsInChildren<MeteorObject>().size(), 1u);
}

TEST_F(Hazards, ACoinPaysOnceOnItsFirstContactEvenAtTheLimit) {
  gs->_MaxCoin = 3;
  coins->Set(2, kCounterMax);
  // The first coin raises the count from 2 to 3; the second meets the limit and leaves it at 3,
  // yet it is still taken, with its sound and removal.
  for (int expect : {3, 3}) {
    eng::GameObject* c = spawn("prefab/common/Coin", {0, 2, 0}, mapRoot);
    eng::Ref<eng::GameObject> ref = c;
    frames(1);
    auto* coin = c->getComponent<CoinObject>();
    coin->onContactBegin({});
    coin->onContactBegin({});  // a second contact in the same step
    EXPECT_EQ(coins->Count, expect);
    frames(1);
    EXPECT_FALSE(ref);
  }
  // Four contacts but two sounds: this shows that the repeated contact is ignored, since the limit
  // would hold the count at 3 either way.
  EXPECT_EQ(sound->count(SE::GET_COIN), 2);
  EXPECT_NE(e.find("Coinget_Effect(Clone)"), nullptr);
}

TEST_F(Hazards, ACoinFarBelowTheAnchorVanishesWithoutPaying) {
  gs->_DestroyPlanetPosY = 40;
  // The limit lies at 50 - 40 = 10, so the coins at 9.9 and 10.1 sit just either side of it.
  anchor->Position({0, 50, 0});
  eng::Ref<eng::GameObject> low = spawn("prefab/common/Coin", {0, 9.9f, 0}, mapRoot);
  eng::Ref<eng::GameObject> high = spawn("prefab/common/Coin", {0, 10.1f, 0}, mapRoot);
  low->setLocalEuler({0, 0, 30});
  high->setLocalEuler({0, 0, 30});
  frames(2);
  EXPECT_FALSE(low);
  ASSERT_TRUE(high);
  EXPECT_EQ(high->euler().z, 0.f);  // kept upright
  EXPECT_EQ(coins->Count, 0);
}

TEST_F(Hazards, AnEffectStaysUntilAllItsParticleSystemsStopped) {
  eng::GameObject* fx = e.createObject("Effect");
  auto* a = e.createObject("A", fx)->addComponent<eng::ParticleSystem>();
  auto* b = e.createObject("B", fx)->addComponent<eng::ParticleSystem>();
  for (auto* p : {a, b}) {
    // Looping systems do not end by themselves and these do not start by themselves, so the play
    // and stop calls below decide what the effect sees.
    p->playOnAwake = false;
    p->loop = true;
  }
  a->play();
  b->play();
  fx->addComponent<EffectObject>();
  eng::Ref<eng::GameObject> ref = fx;
  frames(3);
  a->stop(true);
  frames(3);
  EXPECT_TRUE(ref);
  b->stop(true);
  frames(2);
  EXPECT_FALSE(ref);
  // An effect template with nothing left to play removes itself.
  eng::Ref<eng::GameObject> clear = spawn("Effect/Clear_Effect", {});
  frames(120);
  EXPECT_FALSE(clear);
}

TEST_F(Hazards, AnEffectWhoseParticleSystemIsGoneCountsItAsFinished) {
  eng::GameObject* fx = e.createObject("Effect");
  auto* a = e.createObject("A", fx)->addComponent<eng::ParticleSystem>();
  auto* b = e.createObject("B", fx)->addComponent<eng::ParticleSystem>();
  for (auto* p : {a, b}) {
    p->playOnAwake = false;
    p->loop = true;
    p->play();
  }
  fx->addComponent<EffectObject>();
  eng::Ref<eng::GameObject> ref = fx;
  frames(2);
  // Here the whole child object goes, while further down only the component is destroyed. The
  // effect must cope with both, and a vanished system must neither keep it alive nor end it while
  // the other plays.
  e.destroy(&a->gameObject());
  frames(3);
  EXPECT_TRUE(ref) << "the other system still plays";
  e.destroy(b);
  frames(2);
  EXPECT_FALSE(ref) << "nothing is left that could play";
}

}  // namespace
}  // namespace game::test
