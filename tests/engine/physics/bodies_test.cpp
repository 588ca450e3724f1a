// Bodies, transforms and joints.
#include <box2d/box2d.h>

#include <cmath>

#include "tests/engine/physics/physics_test_util.h"

namespace physics_test {
namespace {

using BT = Rigidbody2D::BodyType;

// ---- motion ----

struct MotionCase {
  const char* name;
  BT type;
  float gravityScale;
  Vec2 velocity;
  // Sixty frames are one second, so for a body without gravity this is simply its velocity. A full
  // fall gives 9.81 / 3600 * 1830, about 4.987 down.
  Vec2 expected;  // position after 60 frames from the origin
};

// Box2D integrates velocity first (semi-implicit Euler): after n steps y = g dt^2 n (n + 1) / 2.
constexpr float kFall60 = -9.81f / 3600.f * 60.f * 61.f / 2.f;

class MotionTest : public PhysicsScene, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTest, MovesAsItsTypeSays) {
  const MotionCase& c = GetParam();
  GameObject* o = make("o", {0, 0, 3});
  Rigidbody2D* rb = body(o, c.type, c.gravityScale);
  circle(o, 0.5f);
  // Set for all types, the static one included, whose case expects the velocity to have no effect.
  rb->setVelocity(c.velocity);
  frames(60);
  EXPECT_NEAR(o->position().x, c.expected.x, 1e-3f);
  EXPECT_NEAR(o->position().y, c.expected.y, 1e-3f);
  EXPECT_FLOAT_EQ(o->position().z, 3.f) << "the depth is not the physics' business";
  // The transform is the body's pose, not a copy that drifts.
  EXPECT_EQ(rb->position(), o->position().xy());
}

// The kinematic and static cases keep a gravity scale of 1, so they fail if gravity reaches a body
// that is not dynamic.
INSTANTIATE_TEST_SUITE_P(Types, MotionTest,
                         ::testing::Values(MotionCase{"DynamicFalls", BT::Dynamic, 1, {0, 0}, {0, kFall60}},
                                           MotionCase{"DynamicNoGravity", BT::Dynamic, 0, {1.5f, 0}, {1.5f, 0}},
                                           MotionCase{"KinematicIgnoresGravity", BT::Kinematic, 1, {2, -1}, {2, -1}},
                                           MotionCase{"StaticStays", BT::Static, 1, {2, 2}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, KinematicVelocityMovesAChildThroughItsParent) {
  GameObject* parent = engine.createObject("parent");
  parent->setPosition({10, 0, 0});
  // The parent's scale of 2 would double the travel if the velocity were taken in local units. The
  // child must rise 3 world units in the second, which is 1.5 in its parent's space.
  parent->setLocalScale({2, 2, 1});
  GameObject* o = make("o", {10, 0, 0}, parent);
  Rigidbody2D* rb = body(o, BT::Kinematic);
  rb->setVelocity({0, 3});
  // Angular velocity is in degrees per second, so one second turns the child by 90 degrees.
  rb->setAngularVelocity(90);
  frames(60);
  EXPECT_NEAR(o->position().y, 3.f, 1e-3f);
  EXPECT_NEAR(o->position().x, 10.f, 1e-4f);
  EXPECT_NEAR(o->euler().z, 90.f, 1e-2f);
  EXPECT_NEAR(rb->angularVelocity(), 90.f, 1e-3f);
}

TEST_F(PhysicsScene, TransformMovedByCodeTeleportsTheBody) {
  GameObject* o = make("o", {0, 0, 0});
  Rigidbody2D* rb = body(o, BT::Dynamic, 0);
  circle(o, 0.5f);
  rb->setVelocity({1, 0});
  // The body steps once before the move, so the new pose has to replace one that the simulation
  // already holds.
  frames(1);
  o->setPosition({5, 5, 0});
  o->setEuler({0, 0, 30});
  frames(1);
  // One step from the new pose, with the velocity kept.
  EXPECT_NEAR(o->position().x, 5.f + 1.f / 60.f, 1e-4f);
  EXPECT_NEAR(o->position().y, 5.f, 1e-4f);
  EXPECT_NEAR(rb->rotation(), 30.f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f);
}

TEST_F(PhysicsScene, TimeScaleZeroHoldsTheWorld) {
  GameObject* o = make("o", {0, 0, 0});
  body(o, BT::Dynamic);
  frames(2);
  // Two frames of falling come first, so the body has speed to lose. The hold is compared exactly,
  // because even a tiny step would show as a difference.
  const Vec3 before = o->position();
  engine.setTimeScale(0);
  frames(10);
  EXPECT_EQ(o->position(), before);
  engine.setTimeScale(1);
  frames(1);
  // Falling goes on in the first frame after the scale is restored.
  EXPECT_LT(o->position().y, before.y);
}

TEST_F(PhysicsScene, MassSetsTheResponseToAnImpulse) {
  GameObject* light = make("light", {0, 0, 0});
  GameObject* heavy = make("heavy", {5, 0, 0});
  Rigidbody2D* a = body(light, BT::Dynamic, 0);
  Rigidbody2D* b = body(heavy, BT::Dynamic, 0);
  circle(light, 0.5f);
  circle(heavy, 0.5f);
  a->mass = 1;
  b->mass = 4;
  // The masses are plain fields, so a frame runs before the impulses use them.
  frames(1);
  a->addForce({2, 0}, ForceMode2D::Impulse);
  b->addForce({2, 0}, ForceMode2D::Impulse);
  // An impulse changes the velocity at once, with no step in between: 2 / 1 = 2 for the light body
  // and 2 / 4 = 0.5 for the heavy one.
  EXPECT_NEAR(a->velocity().x, 2.f, 1e-5f);
  EXPECT_NEAR(b->velocity().x, 0.5f, 1e-5f);
  // Automatic mass: density times area.
  b->useAutoMass = true;
  heavy->getComponent<CircleCollider2D>()->density = 2;
  frames(1);
  // Density 2 times the area of a circle of radius 0.5 gives about 1.571, which replaces the mass
  // of 4 set by hand.
  EXPECT_NEAR(b->body()->GetMass(), 2.f * 3.14159265f * 0.25f, 1e-4f);
}

// ---- joints ----

struct RopeScene : PhysicsScene {
  GameObject* pivot = nullptr;
  GameObject* bob = nullptr;
  DistanceJoint2D* rope = nullptr;
  // Builds a pivot at (0, 5) and a bob 3 to its right, so a rope of length 3 starts taut and
  // level. Without a connected body, the pivot object is only a marker and the rope's connected
  // anchor is a point in the world.
  void build(bool connected) {
    pivot = make("pivot", {0, 5, 0});
    if (connected) body(pivot, BT::Static);
    bob = make("bob", {3, 5, 0});
    body(bob, BT::Dynamic);
    circle(bob, 0.25f);
    rope = bob->addComponent<DistanceJoint2D>();
    if (connected) rope->connectedBody = pivot->getComponent<Rigidbody2D>();
    else rope->connectedAnchor = {0, 5};
    rope->distance = 3;
  }
};

TEST_F(RopeScene, RigidRopeKeepsItsLengthWhileSwinging) {
  for (bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "to a body" : "to a world point");
    build(connected);
    // The lowest height starts at the bob's own starting height. The bottom of the arc is 5 - 3 =
    // 2, so getting below 2.1 proves a real swing.
    float worst = 0, lowest = 5;
    for (int i = 0; i < 600; ++i) {
      engine.frame();
      worst = std::max(worst, std::fabs(rope->currentLength() - 3.f));
      // Measured on the transforms too: the write-back is what the game sees.
      const Vec3 d = bob->position() - Vec3(0, 5, 0);
      worst = std::max(worst, std::fabs(std::sqrt(d.x * d.x + d.y * d.y) - 3.f));
      lowest = std::min(lowest, bob->position().y);
    }
    EXPECT_LT(worst, 1e-3f);
    EXPECT_LT(lowest, 2.1f) << "the bob swings down to the bottom of its arc";
    // Both objects go and a frame runs before the next pass builds its own pair, so the two swings
    // do not mix.
    engine.destroy(pivot);
    engine.destroy(bob);
    frames(1);
  }
}

TEST_F(RopeScene, SetDistanceAndReanchorTakeEffect) {
  build(true);
  frames(30);
  // The raw pointer is kept only to compare identity after the length change. Once the anchor
  // moves below, the test asks just for some joint, not for this one.
  b2Joint* first = rope->joint();
  ASSERT_NE(first, nullptr);
  rope->setDistance(2);
  frames(60);
  EXPECT_EQ(rope->joint(), first) << "a new length is not a new joint";
  EXPECT_NEAR(rope->currentLength(), 2.f, 1e-3f);

  rope->anchor = {0, 0.5f};  // re-anchor on the bob
  frames(60);
  ASSERT_NE(rope->joint(), nullptr);
  // The joint's anchor must match the bob's local point (0, 0.5) carried through its current
  // transform, rotation included.
  EXPECT_NEAR((rope->worldAnchor() - bob->worldMatrix().transformPoint({0, 0.5f, 0}).xy()).length(), 0.f, 1e-4f);
  EXPECT_NEAR(rope->currentLength(), 2.f, 1e-3f);

  rope->maxDistanceOnly = true;
  rope->setDistance(4);  // a slack rope: only the maximum holds
  // The extremes start beyond what the rope can give, so the first frame replaces both. The rope
  // is about 2 long here and lengthens to 4 as the bob drops.
  float longest = 0, shortest = 10;
  for (int i = 0; i < 240; ++i) {
    engine.frame();
    longest = std::max(longest, rope->currentLength());
    shortest = std::min(shortest, rope->currentLength());
  }
  EXPECT_LE(longest, 4.f + 2e-3f);
  EXPECT_GT(longest, 3.9f) << "the bob fell until the rope went taut";
  EXPECT_LT(shortest, 3.f);
}

TEST_F(RopeScene, JointLeavesWithEitherBodyAndComesBack) {
  build(true);
  frames(5);
  ASSERT_NE(rope->joint(), nullptr);
  Rigidbody2D* anchorBody = pivot->getComponent<Rigidbody2D>();
  anchorBody->setEnabled(false);
  // Disabling the connected body removes the joint inside the call, while enabling it brings the
  // joint back only with the next frame.
  EXPECT_EQ(rope->joint(), nullptr);
  frames(5);
  EXPECT_EQ(rope->joint(), nullptr);
  anchorBody->setEnabled(true);
  frames(1);
  EXPECT_NE(rope->joint(), nullptr);
  engine.destroy(pivot);
  frames(2);
  EXPECT_EQ(rope->joint(), nullptr) << "a connected body that is gone leaves no world anchor";
  EXPECT_EQ(world->b2world().GetJointCount(), 0);
}

// ---- templates ----

TEST_F(PhysicsScene, InstantiatedTemplateMakesItsOwnBodiesAndJoint) {
  // The floor's top is at -1 + 0.5 = -0.5, so a bob of radius 0.25 rests with its centre at -0.25.
  GameObject* floor = make("floor", {0, -1, 0});
  box(floor, {40, 1});

  GameObject* tpl = engine.createTemplate("Swing");
  // The recorders are added by hand, as the template's objects are not created through make.
  tpl->addComponent<Recorder>()->log = &log;
  body(tpl, BT::Static);
  GameObject* tbob = engine.createObject("Bob", tpl);
  tbob->setLocalPosition({0, -1, 0});
  tbob->addComponent<Recorder>()->log = &log;
  body(tbob, BT::Dynamic);
  circle(tbob, 0.25f);
  auto* tj = tbob->addComponent<DistanceJoint2D>();
  tj->connectedBody = tpl->getComponent<Rigidbody2D>();
  tj->distance = 2;
  tj->maxDistanceOnly = true;
  frames(1);
  // Counted after a frame with the template present, so that the difference below is due to the
  // copies alone: two copies with a static root and a dynamic bob each make 4 bodies.
  const int bodiesBefore = world->b2world().GetBodyCount();

  GameObject* a = engine.instantiate(*tpl, Vec3{-5, 1, 0});
  GameObject* b = engine.instantiate(*tpl, Vec3{5, 1, 0});
  frames(1);
  EXPECT_EQ(tpl->getComponent<Rigidbody2D>()->body(), nullptr) << "a template takes no part";
  EXPECT_EQ(tbob->getComponent<CircleCollider2D>()->fixture(), nullptr);
  EXPECT_EQ(world->b2world().GetBodyCount(), bodiesBefore + 4);
  auto* ja = a->find("Bob")->getComponent<DistanceJoint2D>();
  auto* jb = b->find("Bob")->getComponent<DistanceJoint2D>();
  // A reference that points inside the template must be redirected to the matching component of
  // the same copy. Otherwise both ropes would hang from the template's body, which does not exist.
  EXPECT_EQ(ja->connectedBody.get(), a->getComponent<Rigidbody2D>()) << "the copy's joint holds the copy's body";
  EXPECT_EQ(jb->connectedBody.get(), b->getComponent<Rigidbody2D>());
  ASSERT_NE(ja->joint(), nullptr);
  EXPECT_NE(ja->joint(), jb->joint());

  // Each bob falls on its slack rope down to the floor (top at y = -0.5) and rests there.
  frames(120);
  EXPECT_NEAR(a->find("Bob")->position().x, -5.f, 1e-3f);
  EXPECT_NEAR(b->find("Bob")->position().y, -0.25f, 0.02f);
  // Both copies share the name Bob, so the log gathers one landing from each under it.
  EXPECT_EQ(of("Bob", "begin", "floor").size(), 2u);
  EXPECT_EQ(of("floor", "begin", "Bob").size(), 2u);
}

}  // namespace
}  // namespace physics_test
