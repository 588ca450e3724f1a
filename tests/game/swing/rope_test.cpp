// The anchor marker, the rope line and trail, and the sweep collider, driven by the anchor events.
#include <cmath>

#include "engine/render/line_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/core/common.h"
#include "game/stage/planet_object.h"
#include "tests/game/swing/swing_fixture.h"

namespace swing_test {
namespace {

// Distance in the plane only; z is ignored.
float dist(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(SwingScene, MarkerStartsHiddenAndAnchoringShowsItAtTheTouch) {
  EXPECT_FALSE(anchor()->IsActiveOblect());
  EXPECT_FALSE(rope()->IsShown());
  ASSERT_NE(anchor()->anchor.get(), nullptr);
  ASSERT_NE(anchor()->efect.get(), nullptr);
  place({0, 0, 0});
  touch({1.25f, 2.5f, 0});
  EXPECT_TRUE(anchor()->IsActiveOblect());
  EXPECT_EQ(anchor()->Position().x, 1.25f);
  EXPECT_EQ(anchor()->Position().y, 2.5f);
  EXPECT_EQ(anchor()->Position().z, 0.f) << "the touch's z is dropped";
  // The joint must hang on the marker's own body, so that she swings around the point that was
  // touched.
  EXPECT_EQ(joint()->connectedBody.get(), anchor()->ObjectRigidbody2D());
}

TEST_F(SwingScene, SwingTickDrawsTheRopeFromAnchorToCharacter) {
  place({0, 0, 0});
  touch({0, 2, 0});
  hold();
  auto* line = rope()->mLine.get();
  auto* trail = rope()->Trail();
  ASSERT_TRUE(line && trail);
  EXPECT_TRUE(rope()->IsShown());
  // Both ends are read after the swing tick. With the anchor at (0, 2) and her at (0, 0), the rope
  // is 2 long and its middle is (0, 1).
  const eng::Vec3 a = anchor()->Position(), c = chara()->Position();
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->getPosition(0).y, a.y);
  EXPECT_EQ(line->getPosition(1).y, c.y);
  const eng::Vec3 mid = trail->gameObject().position();
  EXPECT_FLOAT_EQ(mid.x, (a.x + c.x) * 0.5f);
  EXPECT_FLOAT_EQ(mid.y, (a.y + c.y) * 0.5f);
  // The trail lies across the rope's middle and is as wide as the rope is long, 2 here.
  EXPECT_FLOAT_EQ(trail->startWidth, 2.f);
  const float endBefore = trail->endWidth;
  EXPECT_NE(endBefore, 2.f) << "with the finger down the trail tapers as the scene set it";
  // The sweep lies along the rope: at its middle, as long as the rope, turned to the direction of motion.
  auto* box = sweep()->mboxCollider.get();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(sweep()->Position().y, mid.y);
  EXPECT_FLOAT_EQ(box->size.y, 2.f);
  // The direction from her to the anchor plus her start angle gives the sweep's turn; straight up,
  // the first part is a quarter turn.
  const float angle = std::atan2(a.y - c.y, a.x - c.x) + chara()->mStartCalcPI;
  EXPECT_FLOAT_EQ(sweep()->gameObject().localEuler().z, float(game::Common::rot2Dir(angle)));

  // The guide grows with the rope: 2 * 0.78.
  frames(1);
  // She has moved during the frame, so the length is measured again. At about 2 the guide's scale
  // comes to about 1.56.
  const float d = dist(anchor()->Position(), chara()->Position());
  EXPECT_NEAR(anchor()->efect->localScale().x, d * 0.78f, 1e-4f);
  EXPECT_NEAR(d, 2.f, 0.02f);

  // No finger: an even band.
  noFinger();
  // Without a finger the end width becomes the start width, unlike the taper checked above.
  EXPECT_EQ(trail->endWidth, trail->startWidth);
  // Lift: hidden.
  lift();
  EXPECT_FALSE(rope()->IsShown());
  noFinger();
  EXPECT_FALSE(rope()->IsShown()) << "no geometry update without the marker";
}

TEST_F(SwingScene, GuideAndRopeLookFollowTheFacing) {
  anchor()->OffsetDir = 30;
  place({0, 0, 0});
  touch({0.5f, 2, 0});  // clockwise
  frames(1);
  // The angle is taken after the frame from the current positions, because she has already begun
  // to swing.
  const float r = std::atan2(anchor()->Position().y - chara()->Position().y,
                             anchor()->Position().x - chara()->Position().x);
  // Clockwise hands the marker "left": the correction is OffsetDir itself.
  EXPECT_NEAR(anchor()->efect->localEuler().z, float(game::Common::rot2Dir(r)) + 30.f, 1e-3f);
  EXPECT_EQ(rope()->Trail()->texture, "texture/Effect_Circle_02");
  lift();
  // She goes back to the middle so that the touch at x = -0.5 lies to her left and reverses the
  // turn.
  place({0, 0, 0});
  touch({-0.5f, 2, 0});
  EXPECT_EQ(rope()->Trail()->texture, rope()->mLeftTexture);
  // The other direction mirrors the correction: with OffsetDir at 30 it is -180 - 30 = -210.
  EXPECT_EQ(anchor()->offsetDir, -210.f);
}

TEST_F(SwingScene, FingerLiftHidesTheOldTrailAndShowsItAgainShortlyAfter) {
  place({0, 0, 0});
  touch({0, 2, 0});
  hold();
  auto* trail = rope()->Trail();
  const float normal = rope()->mDefaultTrailTime;
  // The normal time must be clearly above the 0.02 used below, or a hidden trail could not be told
  // from a shown one.
  ASSERT_GT(normal, 0.1f);
  lift();
  // The trail is hidden by shortening its time to nearly nothing; showing it again means restoring
  // the default time.
  EXPECT_LT(trail->time, 0.02f);
  frames(3);  // DispWaitTime is 0.025 s
  EXPECT_EQ(trail->time, normal) << "the reset task runs on the character and completes";
}

TEST_F(SwingScene, AfterAWallHitTheTrailStaysHiddenUntilTheNextTouch) {
  auto* trail = rope()->Trail();
  const float normal = rope()->mDefaultTrailTime;
  place({0, 0, 0});
  touch({0, 2, 0});
  game::EventManager::Send(GameEvent::HitWallEnter);
  EXPECT_TRUE(rope()->isHitWall);
  lift();
  // Five frames are more than the three that bring the trail back after a plain lift, so the reset
  // has had its chance and was held back by the wall flag.
  frames(5);
  EXPECT_LT(trail->time, 0.02f) << "the reset does not bring it back after a wall contact";
  // The next touch sets the rope, and the rope's own touch reaction sees the new marker.
  touch({0, 3, 0});
  // A new touch clears the wall flag and restores the trail in the same call, without waiting for
  // a frame.
  EXPECT_FALSE(rope()->isHitWall);
  EXPECT_EQ(trail->time, normal);
  // Or the wall contact ending brings it back.
  game::EventManager::Send(GameEvent::HitWallEnter);
  EXPECT_LT(trail->time, 0.02f);
  // The end of the contact restores the trail by itself, with no new touch needed.
  game::EventManager::Send(GameEvent::HitWallExit);
  EXPECT_EQ(trail->time, normal);
}

TEST_F(SwingScene, EveryAnchoringSwitchesTheSweepOffBriefly) {
  place({0, 0, 0});
  touch({0, 2, 0});
  auto* box = sweep()->mboxCollider.get();
  EXPECT_FALSE(box->enabled()) << "the sweep sees the new anchor, so even the first one resets it";
  // The pause of 0.05 s is still running after two frames and over after four.
  EXPECT_FLOAT_EQ(sweep()->mColliderDenableTime, 0.05f);
  frames(2);
  EXPECT_FALSE(box->enabled());
  frames(2);
  EXPECT_TRUE(box->enabled());
  // While off, the hit look is forced off.
  rope()->ChangeHitRope(true);
  touch({0.5f, 3, 0});  // clockwise
  frames(1);
  // The hit look was switched on just before this touch, yet the plain right-hand texture is back,
  // because the sweep can report no planet while its collider is off.
  EXPECT_EQ(rope()->mLine->texture, rope()->mRightRopeTexture);
}

TEST_F(SwingScene, HitLookTableForBothDirections) {
  // The two hit colours differ in every channel checked, so using the wrong side's colour fails.
  rope()->LeftHitColor = {0.1f, 0.2f, 0.3f, 1};
  rope()->RightHitColor = {0.7f, 0.6f, 0.5f, 1};
  struct Case {
    float kaku;
    bool hit;
    const char* texture;
    float startR, endR, endG;
  };
  // The angle picks the side: a quarter turn gives the right-hand look, while minus a quarter and
  // three quarters give the left-hand one. The hit flag then picks the texture and the colours
  // within that side.
  const Case cases[] = {
      {game::Common::PIHALF, false, "texture/rope_02", 1.f, 1.f, 0.f},
      {game::Common::PIHALF, true, "texture/rope_04", 0.7f, 0.7f, 0.6f},
      {-game::Common::PIHALF, false, "texture/rope_01", 1.f, 0.f, 1.f},
      {game::Common::PIADDPIHALF, true, "texture/rope_03", 0.1f, 0.1f, 0.2f},
  };
  auto* line = rope()->mLine.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    // Each row sets both the direction and the hit state, so the look left by the previous row
    // does not decide the result.
    rope()->CheckChangeTexture(c.kaku);
    rope()->ChangeHitRope(c.hit);
    EXPECT_EQ(line->texture, c.texture);
    EXPECT_FLOAT_EQ(line->startColor.r, c.startR);
    EXPECT_FLOAT_EQ(line->endColor.r, c.endR);
    EXPECT_FLOAT_EQ(line->endColor.g, c.endG);
  }
}

}  // namespace
}  // namespace swing_test

namespace swing_test {
namespace {

// Adds planets to the swing scene, either in the path of a real swing or far away with the sweep's
// trigger methods called by hand.
class SweepScene : public SwingScene {
 protected:
  // A planet as the field makes it: tagged "DamageObject", a circle collider, the planet component.
  game::PlanetObject* planet(const char* name, eng::Vec3 at, float radius) {
    eng::GameObject* o = e.createObject(name);
    // The tag alone does not make a planet: the sweep also wants the planet component, as the rock
    // further down shows.
    o->setTag("DamageObject");
    o->setPosition(at);
    o->addComponent<eng::CircleCollider2D>()->radius = radius;
    return o->addComponent<game::PlanetObject>();
  }
  bool hitLook() {
    // The hit look is recognised by its texture, and either side counts because she may be turning
    // either way.
    return rope()->mLine->texture == rope()->mHitLeftRopeTexture ||
           rope()->mLine->texture == rope()->mHitRightRopeTexture;
  }
};

TEST_F(SweepScene, SwingingOverAPlanetTurnsTheHitLookOnUntilItLeavesTheSweep) {
  // Beside the anchor, so the rope sweeps it when it points right and she is still below its top.
  game::PlanetObject* p = planet("Planet", {1.2f, 3.2f, 0}, 0.3f);
  frames(1);
  place({0, 0, 0});
  touch({0, 3, 0});  // counter-clockwise: from the bottom she swings up the right side
  bool sawHit = false, sawCleared = false;
  // 120 frames is an upper limit for the swing; the two flags below show that the planet both
  // entered and left the sweep within it.
  for (int i = 0; i < 120; ++i) {
    noFinger();
    frames(1);
    // The list and the look are compared in the same frame, so the look may not lag behind the
    // list.
    if (sweep()->InHitList(&p->gameObject())) {
      sawHit = true;
      EXPECT_TRUE(hitLook());
    } else if (sawHit) {
      // Counts only after a first hit, so the frames before the rope reaches the planet do not
      // pass for it leaving.
      sawCleared = true;
      EXPECT_FALSE(hitLook());
    }
  }
  EXPECT_TRUE(sawHit) << "the sweep passed over the planet";
  EXPECT_TRUE(sawCleared) << "and left it again";
  // The planet's far edge is about 1.22 + 0.3 = 1.52 from the anchor, while she circles at 3, so
  // only the rope can cross it.
  EXPECT_EQ(count(GameEvent::Damage), 0) << "she never touched it herself";
}

TEST_F(SweepScene, TheHitLookStaysWhileAnyPlanetIsUnderTheSweep) {
  // Both planets stand far from the swing, so the list changes only through the calls made by hand
  // below.
  game::PlanetObject* a = planet("PlanetA", {20, 20, 0}, 0.5f);
  game::PlanetObject* b = planet("PlanetB", {24, 20, 0}, 0.5f);
  frames(5);  // the sweep collider is on again after the start-up
  place({0, 0, 0});
  auto* ca = a->gameObject().getComponent<eng::CircleCollider2D>();
  auto* cb = b->gameObject().getComponent<eng::CircleCollider2D>();
  sweep()->onTriggerStay(*ca);
  sweep()->onTriggerStay(*cb);
  // Stay is reported again for as long as a contact lasts, so a repeat for a listed planet must
  // not add it twice.
  sweep()->onTriggerStay(*ca);
  EXPECT_EQ(sweep()->HitList.size(), 2u) << "no duplicates";
  EXPECT_TRUE(hitLook());
  // One planet leaving is not enough while the other is still listed.
  sweep()->onTriggerEnd(*ca);
  EXPECT_TRUE(hitLook());
  // The second way off the list, by object instead of by trigger; once it empties the list, the
  // look goes back too.
  sweep()->ClearPlanet(&b->gameObject());
  EXPECT_TRUE(sweep()->HitList.empty());
  EXPECT_FALSE(hitLook());
}

TEST_F(SweepScene, PlanetsBelowTheClearLineAndFireballsAreIgnored) {
  // It lies at y = -5, below her at 0. The fireball stands as high as the planets accepted in the
  // test before, so what sets it apart is its name.
  game::PlanetObject* low = planet("Planet", {20, -5, 0}, 0.5f);
  game::PlanetObject* fire = planet("Fireball", {20, 20, 0}, 0.5f);
  eng::GameObject* rock = e.createObject("Rock");
  rock->setTag("DamageObject");
  auto* rockCollider = rock->addComponent<eng::CircleCollider2D>();
  frames(5);
  place({0, 0, 0});
  sweep()->onTriggerStay(*low->gameObject().getComponent<eng::CircleCollider2D>());
  sweep()->onTriggerStay(*fire->gameObject().getComponent<eng::CircleCollider2D>());
  sweep()->onTriggerStay(*rockCollider);  // damaging, but no planet
  // All three were refused for different reasons: height, name and the absent planet component.
  EXPECT_TRUE(sweep()->HitList.empty());
  EXPECT_FALSE(hitLook());
}

TEST_F(SweepScene, TheAnchorLocksOnToAPlanetItTouches) {
  game::PlanetObject* p = planet("Planet", {1, 3, 0}, 0.6f);
  frames(1);
  place({0, 0, 0});
  // The touch is about 0.45 from the planet's centre, sqrt(0.4 * 0.4 + 0.2 * 0.2), and so inside
  // its radius of 0.6.
  touch({1.4f, 3.2f, 0});
  // The lock comes from the contact between the marker and the planet, which needs frames to be
  // found and is not made by the touch itself.
  frames(2);
  EXPECT_TRUE(p->misHitAnchor);
}

}  // namespace
}  // namespace swing_test
