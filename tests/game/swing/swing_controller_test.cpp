// The swing controller and the character base: anchoring, speed by rope length, the loop timer, shrinking,
// release, rotation choice, edge override, wall limits, game over and continue.
#include <cmath>

#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/common.h"
#include "game/core/damage_base.h"
#include "game/life/life.h"
#include "tests/game/swing/swing_fixture.h"

namespace swing_test {
namespace {

using game::Common;

// Drives the character through a real play field by sending touch events, then reads the joint,
// the body and the rope marker to see what they did. Most tests put her at rest with place(),
// anchor her with touch(), and let hold() or noFinger() run one swing tick that sets her velocity;
// frames() then moves her and lets time pass, and lift() releases. Settings are changed before the
// call that reads them. The fixture's list of sent events keeps growing within a test, so event
// checks compare counts or clear the list first.
float speed(eng::Vec2 v) { return v.length(); }

TEST_F(SwingScene, RopeLengthSetsSpeedAndLoopTimeWithTheDefaults) {
  gs->_isSwingOneLoop = true;
  struct Case {
    float touchDist, rope, speed, loopTime;
  };
  // Below AnchorDistMax the angular speed is 10 / 2.5 = 4 rad/s; the floor and the plateau give the others.
  const Case cases[] = {{1.5f, 1.5f, 6.f, 1.5f}, {0.2f, 0.5f, 2.f, 1.5f}, {4.f, 4.f, 10.f, 2.4f}};
  // The expected loop times equal 6 * rope / speed: 6 * 1.5 / 6 = 1.5, 6 * 0.5 / 2 = 1.5 and 6 * 4
  // / 10 = 2.4. Each case starts at the origin, so the height of the touch is the rope length
  // before the minimum of 0.5 applies.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.touchDist);
    place({0, 0, 0});
    touch({0, c.touchDist, 0});
    ASSERT_TRUE(anchor()->IsActiveOblect());
    EXPECT_NEAR(joint()->distance, c.rope, 1e-5f);
    EXPECT_NEAR(chara()->GetRotSpeed(joint()->distance), c.speed, 1e-5f);
    EXPECT_NEAR(chara()->SwingOneLoopTime, c.loopTime, 1e-4f);
    // Compared before the first tick, while the countdown still holds the full loop time that
    // anchoring loaded.
    EXPECT_EQ(chara()->SwingTime, chara()->SwingOneLoopTime);
    noFinger();  // one swing tick
    EXPECT_NEAR(speed(body()->velocity()), c.speed, 1e-4f);
    lift();
  }
  // Read after the last lift, so the flag has to outlast the release.
  EXPECT_TRUE(chara()->NowSwingOneLoop);
  // Below the minimum rope the speed floor holds (shorter lengths only reach GetRotSpeed directly).
  const float speeds[][2] = {{0.3f, 2.f}, {0.75f, 3.f}, {2.5f, 10.f}, {7.f, 10.f}};
  // At 4 rad/s, 0.3 gives 1.2 and is raised to 2, 0.75 gives 3, 2.5 reaches 10 exactly, and 7
  // would give 28 but stays at 10.
  for (const auto& [d, v] : speeds) EXPECT_NEAR(chara()->GetRotSpeed(d), v, 1e-5f) << d;
}

TEST_F(SwingScene, SwingVelocityIsTangentialAndKeepsTheRopeLength) {
  place({0, 0, 0});
  touch({2, 0, 0});  // anchor to her right
  const float c = chara()->mStartCalcPI;
  for (int i = 0; i < 90; ++i) {
    // The tick sets the velocity for her present position, so the checks come before frames(1). A
    // rope of 2 turns 4 / 60 = 0.067 rad a frame, and after the step the old tangent would miss
    // the 1e-3 tolerance. The 90 frames cover about 6 rad, nearly a full turn.
    noFinger();
    const eng::Vec3 p = chara()->Position(), a = anchor()->Position();
    const eng::Vec2 toAnchor{a.x - p.x, a.y - p.y};
    const eng::Vec2 v = body()->velocity();
    // Perpendicular to the rope, in the sense the offset chose.
    EXPECT_NEAR(v.x * toAnchor.x + v.y * toAnchor.y, 0, 1e-3f);
    // Positive means clockwise around the anchor. At the start toAnchor is (2, 0) and clockwise
    // takes her up from the left side, so v is (0, 8) and the cross product is 2 * 8 = 16.
    const float cross = toAnchor.x * v.y - toAnchor.y * v.x;
    EXPECT_EQ(cross > 0, c == Common::PIHALF) << "the clockwise offset turns her clockwise";
    frames(1);
  }
  // Each tick moves her in a straight line, 8 / 60 = 0.133 long, which alone would stretch a rope
  // of 2 by about 0.004. Over 90 frames that adds up to far more than 0.05, so this passes only if
  // the joint keeps pulling her back.
  EXPECT_NEAR(std::hypot(chara()->Position().x - anchor()->Position().x,
                         chara()->Position().y - anchor()->Position().y),
              joint()->distance, 0.05f);
}

TEST_F(SwingScene, HoldingShrinksTheRopeAfterTheDelayDownToTheMinimum) {
  gs->_ShrinkRoopTouchingTime = 0.21f;  // 12.6 frames: the 13th held tick is the first to shrink
  place({0, 0, 0});
  touch({0, 1.f, 0});
  for (int i = 0; i < 12; ++i) {
    frames(1);
    hold();
  }
  EXPECT_FLOAT_EQ(joint()->distance, 1.f) << "not yet held long enough";
  frames(1);
  hold();
  // One held tick takes off the whole ShrinkRoopSpeed(), whatever the frame time.
  EXPECT_NEAR(joint()->distance, 1.f - gs->ShrinkRoopSpeed(), 1e-5f);
  for (int i = 0; i < 20; ++i) {
    frames(1);
    hold();
  }
  // The 21 shrinking ticks have to cover the 0.5 between the first length and the minimum; a much
  // smaller shrink speed would fail here for lack of ticks. The last step stops at the minimum and
  // does not overshoot it.
  EXPECT_FLOAT_EQ(joint()->distance, gs->AnchorDistMin());
  EXPECT_NEAR(speed(body()->velocity()), gs->RotationSpeedMin(), 1e-4f) << "0.5 * 10 / 2.5 = 2, the floor";

  // A frame without a finger restarts the countdown while the rope stays set.
  touch({chara()->Position().x, chara()->Position().y + 3.f, 0});
  // The new touch must restart the delay too: had the old count carried on, all 13 ticks would
  // shrink the rope, not just the last.
  for (int i = 0; i < 13; ++i) {
    frames(1);
    hold();
  }
  const float shrunk = joint()->distance;
  EXPECT_NEAR(shrunk, 3.f - gs->ShrinkRoopSpeed(), 1e-3f);
  noFinger();
  hold();
  EXPECT_EQ(joint()->distance, shrunk);
}

TEST_F(SwingScene, LiftReleasesAtExactlyTheReleaseSpeedAlongTheMotion) {
  // The literal 15 below, here and in the wall test, relies on this default.
  ASSERT_EQ(gs->ReleaseAnchorAfterSpeed(), 15.f);
  place({0, 0, 0});
  touch({0, 1.5f, 0});
  // She hangs at rest until a tick runs, so this gives her the swing velocity whose direction the
  // release has to keep. A touch at x = 0 counts as the left side and turns her counter-clockwise;
  // from below the anchor that is towards +x, an angle near 0, well away from the jump of atan2 at
  // pi.
  hold();
  const eng::Vec2 before = body()->velocity();
  ASSERT_GT(speed(before), 1.f);
  lift();
  EXPECT_FALSE(anchor()->IsActiveOblect());
  EXPECT_EQ(body()->gravityScale, gs->GravityScale());
  const eng::Vec2 after = body()->velocity();
  EXPECT_NEAR(speed(after), 15.f, 1e-4f);
  EXPECT_NEAR(std::atan2(after.y, after.x), std::atan2(before.y, before.x), 1e-5f);
  // A second release (game over after the lift) changes nothing.
  body()->setVelocity({1, 2});
  // If the release rule ran again, it would stretch (1, 2) to length 15 and x would become about
  // 6.7.
  game::EventManager::Send(GameEvent::EndAnchor);
  EXPECT_EQ(body()->velocity().x, 1.f);
}

TEST_F(SwingScene, ReleaseByDamageKeepsTheVelocity) {
  eng::GameObject* rock = e.createObject("Rock");
  auto* dmg = rock->addComponent<game::DamageBase>();
  place({0, 0, 0});
  touch({0, 1.5f, 0});
  hold();
  const eng::Vec2 v = body()->velocity();
  game::DamageEventArgs hit;
  hit.DamageObject = dmg;
  // A damage object in the arguments selects the other release: the rope goes and gravity returns,
  // but she keeps her 6 units a second where a lift would make it 15.
  game::EventManager::Send(GameEvent::EndAnchor, &hit);
  EXPECT_FALSE(anchor()->IsActiveOblect());
  EXPECT_EQ(body()->gravityScale, gs->GravityScale());
  EXPECT_EQ(body()->velocity().x, v.x);
  EXPECT_EQ(body()->velocity().y, v.y);
}

TEST_F(SwingScene, TestControlKeepsTheRopeAfterTheLift) {
  gs->_TestControl = true;
  place({0, 0, 0});
  touch({0, 1.5f, 0});
  lift();
  EXPECT_TRUE(anchor()->IsActiveOblect());
}

// The rotation table: a is her angular position around the anchor (0 along +x, counter-clockwise).
TEST_F(SwingScene, RotationChoiceFollowsTheTable) {
  const float cw = Common::PIHALF, ccw = -Common::PIHALF;
  struct Case {
    const char* what;
    eng::Vec3 offset;  // her position relative to the anchor
    float vy;
    bool real, upDown, reverse;
    float expected;
  };
  // In the real rows her vertical motion decides, rest counts as falling, and the two flags are
  // ignored. Up-down sends her the short way to the top or the bottom: up when she is above the
  // anchor, down when below. Plain makes her rise from either side. Reverse adds pi to the plain
  // result without wrapping it, so the expected values are written as the same sums and compared
  // exactly.
  const Case cases[] = {
      {"right, real, rising", {1, -0.2f, 0}, 2, true, false, false, ccw},
      {"right, real, falling", {1, -0.2f, 0}, -2, true, true, false, cw},
      {"right, real, at rest", {1, 0.5f, 0}, 0, true, false, true, cw},
      {"left, real, falling", {-1, 0.3f, 0}, -2, true, false, false, ccw},
      {"left, real, rising", {-1, 0.3f, 0}, 2, true, true, true, cw},
      {"right above, up-down", {1, 0.5f, 0}, 0, false, true, false, ccw},
      {"right below, up-down", {1, -0.5f, 0}, 0, false, true, false, cw},
      {"left below, up-down", {-1, -0.5f, 0}, 0, false, true, false, ccw},
      {"left above, up-down", {-1, 0.5f, 0}, 0, false, true, false, cw},
      {"right, plain", {1, -0.5f, 0}, 0, false, false, false, ccw},
      {"left, plain", {-1, -0.5f, 0}, 0, false, false, false, cw},
      {"right straight above: a = pi/2 is the right half", {0, 1, 0}, 0, false, false, false, ccw},
      {"right, plain, reversed", {1, -0.5f, 0}, 0, false, false, true, ccw + Common::PI},
      {"left, plain, reversed", {-1, -0.5f, 0}, 0, false, false, true, cw + Common::PI},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gs->_CheckUpDownRotation = c.upDown;
    gs->_ReverseRotation = c.reverse;
    place(c.offset);
    // Must follow place(), which zeroes the velocity.
    body()->setVelocity({0, c.vy});
    EXPECT_EQ(chara()->CalcStartAnchorRotPI({0, 0, 0}, c.real), c.expected);
  }
}

TEST_F(SwingScene, EdgeBandOverridesTheRotation) {
  const float W = gs->ScreenTouchWidth();
  // The defaults (E = 30) put every touch in the band: only the side of the centre line counts.
  for (float x : {0.01f, 1.f, 6.9f}) EXPECT_EQ(chara()->CheckTouchPos({x, 0, 0}, -Common::PIHALF), Common::PIHALF);
  // The centre line itself belongs to the left. PIADDPIHALF is the same turn as -PIHALF, one full
  // circle further on.
  for (float x : {0.f, -0.01f, -3.f}) EXPECT_EQ(chara()->CheckTouchPos({x, 0, 0}, Common::PIHALF), Common::PIADDPIHALF);
  gs->_ScreenEdgeTouchSize = 0;
  // 0.25 is no rotation the band would choose, so getting it back shows that the argument passed
  // through untouched. A size of 0 turns the band off.
  EXPECT_EQ(chara()->CheckTouchPos({6.9f, 0, 0}, 0.25f), 0.25f);
  gs->_ScreenEdgeTouchSize = 0.25f;
  const float edge = W - W * 0.25f;
  EXPECT_EQ(chara()->CheckTouchPos({edge, 0, 0}, -Common::PIHALF), Common::PIHALF) << "exactly on the band";
  EXPECT_EQ(chara()->CheckTouchPos({-edge, 0, 0}, Common::PIHALF), Common::PIADDPIHALF);
  // The nearest float below the limit is already outside, so the band includes its limit and has
  // no tolerance.
  EXPECT_EQ(chara()->CheckTouchPos({std::nextafter(edge, 0.f), 0, 0}, 0.25f), 0.25f);
}

TEST_F(SwingScene, AnchoringFacesTheModelAndPicksTheRopeLookForTheDirection) {
  eng::GameObject* model = chara()->mModelTransform.get();
  ASSERT_NE(model, nullptr);
  auto* line = rope()->mLine.get();
  // Defaults: the touch's side decides. Right of the centre: clockwise.
  place({0, 0, 0});
  touch({1, 2, 0});
  EXPECT_EQ(chara()->mStartCalcPI, Common::PIHALF);
  EXPECT_EQ(model->localEuler().y, gs->CharacterVecRight());
  EXPECT_EQ(anchor()->offsetDir, anchor()->OffsetDir) << "clockwise passes true to the marker";
  EXPECT_EQ(line->texture, "texture/rope_02");
  EXPECT_EQ(line->endColor.r, 1.f);
  EXPECT_EQ(line->endColor.g, 0.f);
  EXPECT_FALSE(rope()->isLeft);
  lift();
  place({0, 0, 0});
  touch({-1, 2, 0});
  EXPECT_EQ(chara()->mStartCalcPI, Common::PIADDPIHALF);
  EXPECT_EQ(model->localEuler().y, gs->CharacterVecLeft());
  // Mirrors the marker's angle across the vertical: an OffsetDir of 30 would give -210, the same
  // direction as 150.
  EXPECT_EQ(anchor()->offsetDir, -180.f - anchor()->OffsetDir);
  EXPECT_EQ(line->texture, rope()->mLeftRopeTexture);
  EXPECT_EQ(line->endColor.r, 0.f);
  EXPECT_EQ(line->endColor.g, 1.f);
  EXPECT_TRUE(rope()->isLeft);
}

TEST_F(SwingScene, ReAnchoringPlaysReverseOnlyWhenTheDirectionChanges) {
  auto* anim = chara()->mAnimator.get();
  ASSERT_NE(anim, nullptr);
  place({0, 0, 0});
  touch({1, 2, 0});
  frames(1);
  // No lift comes between these touches: the rope is still set, which is what makes this a
  // re-anchoring and not a new swing.
  touch({2, 2, 0});  // same side, same direction
  frames(1);
  EXPECT_EQ(anim->currentState(), "OnSwing");
  touch({-2, 3, 0});  // the other side turns her round
  frames(1);
  EXPECT_EQ(anim->currentState(), "OnReverse");
}

TEST_F(SwingScene, UpSwingMeansRisingAroundTheAnchor) {
  gs->_ScreenEdgeTouchSize = 0;  // let the table choose: she swings upward from her side first
  place({0, 0, 0});
  touch({1.5f, 0.3f, 0});
  // One tick and one frame first, so the loop's first tick has an earlier angular position to
  // compare with.
  noFinger();
  frames(1);
  int ups = 0, ticks = 0;
  float lastY = chara()->Position().y;
  for (int i = 0; i < 120; ++i) {
    const float y = chara()->Position().y;
    noFinger();  // the tick compares her angular position now with the one at the previous tick
    if (std::fabs(y - lastY) > 1e-3f) {
      ++ticks;
      // Counts the ticks where the flag agrees with the height change, rising or falling, not the
      // upward ticks. Steps under 0.001 are left out because near the top and bottom the height
      // says little.
      ups += chara()->isUpSwing == (y > lastY);
    }
    lastY = y;
    frames(1);
  }
  // Guards against a loop that passes because she hardly moved. Two seconds at 4 rad/s are about 8
  // rad, so she passes the top or bottom only a few times and four disagreements are enough slack.
  EXPECT_GT(ticks, 100);
  EXPECT_GE(ups, ticks - 4) << "agrees with the height change except at the turning points";
}

TEST_F(SwingScene, WallContactKeepsHerInTheFieldAndReleasesTheRope) {
  eng::GameObject* wall = e.find("WallLeft");
  ASSERT_NE(wall, nullptr);
  struct Case {
    eng::Vec3 at, expected;
  };
  const Case cases[] = {{{-7, 0, 0}, {-6.23f, 0, 0}},
                        {{7, 2, 0}, {6.23f, 2, 0}},
                        {{0, -11, 0}, {0, -10.9f, 0}},
                        {{-8, -12, 0}, {-6.23f, -10.9f, 0}},
                        {{3, -10, 0}, {3, -10, 0}}};
  for (const Case& c : cases) {
    place({0, 0, 0});
    touch({0, 2, 0});
    // Moves her outside with the rope still set, then the contact is reported by hand, so the
    // clamp is tested without the physics. This place() also zeroes her velocity, yet the release
    // below must still give her the full 15.
    place(c.at);
    eng::Collision2D hit;
    hit.gameObject = wall;
    const int enters = count(GameEvent::HitWallEnter);
    chara()->onContactBegin(hit);
    EXPECT_EQ(chara()->Position().x, c.expected.x);
    EXPECT_EQ(chara()->Position().y, c.expected.y);
    EXPECT_EQ(count(GameEvent::HitWallEnter), enters + 1);
    EXPECT_FALSE(anchor()->IsActiveOblect()) << "HitWallReleaseAnchor is on by default";
    EXPECT_NEAR(speed(body()->velocity()), 15.f, 1e-3f) << "an empty damage object: the release speed rule";
  }
  // A contact end clamps, then reports the exit.
  place({-7, 0, 0});
  // The exact list below must hold only what the contact end sends. The clamp reports an enter of
  // its own before the exit, and the rope is already off after the last case.
  sent.clear();
  eng::Collision2D gone;
  gone.gameObject = wall;
  chara()->onContactEnd(gone);
  EXPECT_EQ(chara()->Position().x, -6.23f);
  EXPECT_EQ(sent, (std::vector<GameEvent>{GameEvent::HitWallEnter, GameEvent::HitWallExit}));
}

TEST_F(SwingScene, FlyingIntoTheSideWallIsStoppedByThePhysicsToo) {
  place({-5, 0, 0});
  body()->setVelocity({-15, 0});
  frames(30);
  // Without a wall, half a second at 15 would carry her to -12.5. The bound is looser than the
  // clamp's -6.23 because the physics may let her in a little before the contact is handled.
  EXPECT_GE(chara()->Position().x, -6.7f);
  EXPECT_GT(count(GameEvent::HitWallEnter), 0);
  EXPECT_GT(count(GameEvent::HitWallExit), 0) << "the clamp moves her off the wall";
}

TEST_F(SwingScene, GameOverDropsHerAndContinuePutsHerBack) {
  struct Case {
    const char* name;
    const char* state;
  };
  // Both objects carry a plain DamageBase, so the name alone selects the animation. The second
  // pass starts from what ContinueSetUp left behind, which also shows that she can be anchored
  // again after a continue.
  for (const Case& c : {Case{"Meteor(Clone)", "OnFall"}, Case{"Planet_03", "OnHit"}}) {
    SCOPED_TRACE(c.name);
    eng::GameObject* o = e.createObject(c.name);
    auto* dmg = o->addComponent<game::DamageBase>();
    place({1, 2, 0});
    touch({1, 4, 0});
    hold();
    frames(2);
    // Taken before the event and compared exactly: the game over must record this spot before she
    // falls, and the continue must put her back on it.
    const eng::Vec3 end = chara()->Position();
    game::DamageEventArgs hit;
    hit.DamageObject = dmg;
    game::EventManager::Send(GameEvent::GameOver, &hit);
    frames(1);
    EXPECT_EQ(chara()->mAnimator->currentState(), c.state);
    EXPECT_FALSE(anchor()->IsActiveOblect());
    EXPECT_FALSE(chara()->gameObject().getComponent<eng::BoxCollider2D>()->enabled());
    EXPECT_EQ(chara()->EndpointPos.x, end.x);
    EXPECT_EQ(chara()->EndpointPos.y, end.y);
    EXPECT_EQ(body()->gravityScale, gs->GravityScale());
    EXPECT_FALSE(chara()->isUpSwing);
    frames(20);  // she falls
    EXPECT_LT(chara()->Position().y, 2.f);
    // Set by hand so that the check below proves ContinueSetUp clears it.
    game::UserController::Instance()->NotControl = true;
    chara()->ContinueSetUp();
    EXPECT_EQ(chara()->Position().x, end.x);
    EXPECT_EQ(chara()->Position().y, end.y);
    EXPECT_EQ(body()->velocity().x, 0.f);
    EXPECT_EQ(body()->velocity().y, 0.f);
    EXPECT_EQ(body()->gravityScale, 0.f);
    EXPECT_TRUE(chara()->gameObject().getComponent<eng::BoxCollider2D>()->enabled());
    EXPECT_FALSE(game::UserController::Instance()->NotControl);
    EXPECT_EQ(chara()->mAnimator->currentState(), "Wait01");
    frames(10);
    EXPECT_NEAR(chara()->Position().y, end.y, 1e-4f) << "she hangs still until the next touch";
  }
}

TEST_F(SwingScene, ContinueRestartBlinksForTheInvincibleTimeThenShowsHer) {
  gs->_ContinueInvincibleTime = 0.5f;
  gs->_InvicibleIntervalTime = 0.1f;
  auto* sprite = chara()->gameObject().getComponentInChildren<eng::SpriteRenderer>(true);
  chara()->ContinueReStart();
  EXPECT_TRUE(chara()->IsInvincible);
  EXPECT_TRUE(chara()->IsReStart);
  int toggles = 0;
  bool last = sprite->enabled();
  // 40 frames are 0.67 s: past the 0.5 s of invincibility, but short of the second that the
  // restart flag lasts. At 0.1 s an interval there is room for about five toggles. The 25 frames
  // further down bring the total to 1.08 s.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    if (sprite->enabled() != last) ++toggles;
    last = sprite->enabled();
  }
  EXPECT_GE(toggles, 4);
  EXPECT_FALSE(chara()->IsInvincible);
  EXPECT_TRUE(sprite->enabled());
  EXPECT_TRUE(chara()->IsReStart) << "the restart flag lasts one second";
  frames(25);
  EXPECT_FALSE(chara()->IsReStart);
}

TEST_F(SwingScene, HitFlashBlinksWhileLifeKeepsItsInvincibility) {
  eng::GameObject* lifeObj = e.createObject("Life");
  auto* life = lifeObj->addComponent<game::Life>();
  frames(1);
  life->InvincibleTime(1.f);
  auto* sprite = chara()->gameObject().getComponentInChildren<eng::SpriteRenderer>(true);
  chara()->startTask(chara()->Flash());
  int hidden = 0;
  // 20 frames stay well inside the one second of invincibility, so the blinking cannot have ended
  // by itself.
  for (int i = 0; i < 20; ++i) {
    frames(1);
    hidden += !sprite->enabled();
  }
  EXPECT_GT(hidden, 3);
  // Ending the invincibility must stop the flash within two frames and leave her visible,
  // whichever phase the blink was in.
  life->InvincibleTime(0.f);
  frames(2);
  EXPECT_TRUE(sprite->enabled());
}

TEST_F(SwingScene, StarClearHeightFollowsHer) {
  gs->_CharacterStarClearOffsetY = 0.75f;
  for (float y : {-3.f, 0.f, 4.5f}) {
    place({0, y, 0});
    // No frame passes after place(), so the height has to come from her position at the moment of
    // the call.
    EXPECT_FLOAT_EQ(chara()->StarClearPosY(), y + 0.75f);
  }
}

}  // namespace
}  // namespace swing_test
