// Contact and trigger callbacks.
#include <box2d/box2d.h>

#include "tests/engine/physics/physics_test_util.h"

namespace physics_test {
namespace {

using BT = Rigidbody2D::BodyType;

enum class Kind { None, Dynamic, Kinematic, Static };  // None: a collider without a rigid body

// Adds the body a case asks for, with gravity off so that a dynamic one stays where the test puts
// it. For None it leaves the object with its collider alone.
void giveBody(GameObject* o, Kind k) {
  if (k == Kind::None) return;
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->gravityScale = 0;
  rb->bodyType = k == Kind::Dynamic ? BT::Dynamic : k == Kind::Kinematic ? BT::Kinematic : BT::Static;
}

// ---- contacts ----

class LandingTest : public PhysicsScene, public ::testing::WithParamInterface<Kind> {};

// The ball drops 1 unit onto the floor's top at 0.5 and lands near frame 27. That leaves about 60
// frames at rest, so the stays must go on after the ball has stopped moving.
TEST_P(LandingTest, BeginWithPointThenStayEveryStepThenOneEnd) {
  GameObject* floor = make("floor", {0, 0, 0});
  giveBody(floor, GetParam());
  box(floor, {10, 1});
  GameObject* ball = make("ball", {1, 2, 0});
  body(ball, BT::Dynamic);
  circle(ball, 0.5f);
  frames(90);

  auto seen = all("ball");
  ASSERT_GE(seen.size(), 10u);
  EXPECT_EQ(seen[0].kind, "begin");
  EXPECT_EQ(seen[0].other, "floor");
  ASSERT_TRUE(seen[0].hasPoint);
  EXPECT_NEAR(seen[0].point.x, 1.f, 0.02f);
  EXPECT_NEAR(seen[0].point.y, 0.5f, 0.03f) << "on the floor's top face";
  auto stays = of("ball", "stay", "floor");
  // One begin and otherwise only stays: an end or a second begin so far would break this count.
  EXPECT_EQ(stays.size(), seen.size() - 1);
  EXPECT_TRUE(consecutive(stays));
  // The frame of the begin has no stay of its own; stays start one frame later and run without a
  // gap to the last frame, 90.
  EXPECT_EQ(stays.front().frame, seen[0].frame + 1);
  EXPECT_EQ(stays.back().frame, 90);
  EXPECT_TRUE(stays.back().hasPoint);
  EXPECT_EQ(of("floor", "begin", "ball").size(), 1u);
  EXPECT_EQ(of("floor", "stay", "ball").size(), stays.size());

  // The move is seen in the next step, which is why the end is expected in frame 91. Ten frames
  // are too few to fall back to the floor, so no second begin can follow.
  ball->setPosition({1, 5, 0});  // lifted by code
  frames(10);
  EXPECT_EQ(of("ball", "end", "floor").size(), 1u);
  EXPECT_EQ(of("floor", "end", "ball").size(), 1u);
  EXPECT_EQ(of("ball", "end").front().frame, 91);
  EXPECT_EQ(of("ball", "stay").size(), stays.size()) << "no stay after the end";
  EXPECT_EQ(of("ball", "begin").size(), 1u);
}

// The three kinds of floor that a landing ball cannot push away, including a collider with no
// rigid body at all.
INSTANTIATE_TEST_SUITE_P(Floors, LandingTest, ::testing::Values(Kind::None, Kind::Static, Kind::Kinematic),
                         [](const auto& info) {
                           return info.param == Kind::None     ? "NoBody"
                                  : info.param == Kind::Static ? "Static"
                                                               : "Kinematic";
                         });

TEST_F(PhysicsScene, KinematicMeteorHitsDynamicPlayer) {
  GameObject* player = make("player", {0, 0, 0});
  Rigidbody2D* prb = body(player, BT::Dynamic, 0);
  circle(player, 0.5f);
  GameObject* meteor = make("meteor", {-3, 0, 0});
  // The meteor covers 0.1 per frame. The gap between the surfaces is 3 - 0.5 - 0.5 = 2, so they
  // meet after about 20 of the 40 frames.
  body(meteor, BT::Kinematic)->setVelocity({6, 0});
  circle(meteor, 0.5f);
  frames(40);
  auto b = of("player", "begin", "meteor");
  ASSERT_EQ(b.size(), 1u);
  ASSERT_TRUE(b[0].hasPoint);
  EXPECT_NEAR(b[0].point.y, 0.f, 0.02f);
  EXPECT_EQ(of("meteor", "begin", "player").size(), 1u);
  // The player starts at rest without gravity, so any speed it has comes from the hit.
  EXPECT_GT(prb->velocity().x, 1.f) << "the kinematic body pushes the dynamic one";
}

TEST_F(PhysicsScene, TurningIntoATriggerEndsTheContact) {
  GameObject* floor = make("floor", {0, 0, 0});
  BoxCollider2D* fc = box(floor, {10, 1});
  GameObject* ball = make("ball", {0, 1.2f, 0});
  body(ball, BT::Dynamic);
  circle(ball, 0.5f);
  // The ball has only 0.2 to fall, so it is resting on the floor well before the switch.
  frames(30);
  ASSERT_EQ(of("ball", "begin").size(), 1u);
  // Setting the field is enough: the next frame must both end the solid contact and report the
  // overlap as a trigger, with no frame lost in between.
  fc->isTrigger = true;
  frames(1);
  EXPECT_EQ(of("ball", "end", "floor").size(), 1u);
  EXPECT_EQ(of("ball", "tstay", "floor").size(), 1u);
  frames(60);
  EXPECT_LT(ball->position().y, -1.f) << "a trigger does not hold the ball";
  // The ball sinks through the floor and leaves it once, which gives a single trigger end.
  EXPECT_EQ(of("ball", "tend", "floor").size(), 1u);
}

TEST_F(PhysicsScene, ChildColliderBelongsToTheParentBody) {
  GameObject* floor = make("floor", {0, 0, 0});
  box(floor, {20, 1});
  GameObject* hull = make("hull", {0, 3, 0});
  Rigidbody2D* rb = body(hull, BT::Dynamic);
  // Without rotation the hull cannot tip, so the foot keeps its x of 2 and comes straight down.
  rb->fixedRotation = true;
  GameObject* foot = make("foot", {2, 3, 0}, hull);
  // The foot has no rigid body of its own, so its collider attaches to the body of its parent.
  BoxCollider2D* fc = box(foot, {1, 1});
  frames(1);
  ASSERT_NE(fc->fixture(), nullptr);
  EXPECT_EQ(fc->attachedRigidbody(), rb);
  EXPECT_EQ(fc->fixture()->GetBody(), rb->body());
  frames(90);
  // The floor's top at 0.5 plus half the foot's height gives 1.
  EXPECT_NEAR(foot->position().y, 1.f, 0.03f) << "the foot stands on the floor, carried by the hull's body";
  EXPECT_NEAR(foot->position().x, 2.f, 1e-3f);
  EXPECT_EQ(of("foot", "begin", "floor").size(), 1u);
  // Sharing a body does not share the callbacks: the hull has a recorder too, and it must hear of
  // no begin.
  EXPECT_TRUE(of("hull", "begin").empty()) << "callbacks go to the collider's own object";
}

// ---- triggers: every pairing of body types ----

struct PairCase {
  const char* name;
  // The kind and trigger flag of the object that code moves; the two fields after them describe
  // the one that stays at the origin.
  Kind moverKind;
  bool moverTrigger;
  Kind otherKind;
  bool otherTrigger;
  bool overlaps;  // callbacks expected
};

class TriggerPairTest : public PhysicsScene, public ::testing::WithParamInterface<PairCase> {};

// The mover is carried by code across the other (like the sweep box on the rope), 0.1 per frame.
TEST_P(TriggerPairTest, StayEveryStepOfTheOverlapAndOneEnd) {
  const PairCase& c = GetParam();
  GameObject* other = make("other", {0, 0, 0});
  giveBody(other, c.otherKind);
  circle(other, 0.5f, c.otherTrigger);
  GameObject* mover = make("mover", {-3, 0, 0});
  giveBody(mover, c.moverKind);
  box(mover, {1, 1}, c.moverTrigger);
  for (int i = 1; i <= 60; ++i) {
    // The position is worked out from the frame number and not added up, so rounding errors do not
    // build up over the 60 moves.
    mover->setPosition({-3 + 0.1f * float(i), 0, 0});
    engine.frame();
  }
  // For these pairs the log must be wholly empty, with neither contact nor trigger entries on
  // either side.
  if (!c.overlaps) {
    EXPECT_TRUE(log.empty()) << log.front().self << " got " << log.front().kind;
    return;
  }
  // Both objects must get the same story, whichever of them carries the trigger.
  for (const char* side : {"mover", "other"}) {
    SCOPED_TRACE(side);
    auto stays = of(side, "tstay");
    // Overlapping while |x| < 1: from x = -0.9 (frame 21) to x = 0.9 (frame 39); touching edges may count.
    ASSERT_GE(stays.size(), 19u);
    // The 19 frames from 21 to 39 overlap for certain. Frames 20 and 40, where the edges just
    // touch, may bring the count to 21.
    EXPECT_LE(stays.size(), 21u);
    EXPECT_TRUE(consecutive(stays));
    auto ends = of(side, "tend");
    ASSERT_EQ(ends.size(), 1u);
    // The end comes in the first frame without a stay, not together with the last one.
    EXPECT_EQ(ends[0].frame, stays.back().frame + 1);
    EXPECT_EQ(all(side).size(), stays.size() + 1) << "nothing else: no contact callbacks for a trigger";
  }
}

// In these cases a pair reports if at least one side is a trigger and at least one has a body that
// is not static. The last two rows each fail one of these conditions. Box2D alone makes no contact
// between two bodies that are not dynamic, yet the rows of a kinematic body against a static one
// expect callbacks when a trigger is involved.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerPairTest,
    ::testing::Values(PairCase{"KinematicTriggerVsStatic", Kind::Kinematic, true, Kind::None, false, true},
                      PairCase{"KinematicTriggerVsStaticBody", Kind::Kinematic, true, Kind::Static, false, true},
                      PairCase{"KinematicTriggerVsKinematic", Kind::Kinematic, true, Kind::Kinematic, false, true},
                      PairCase{"KinematicVsStaticTrigger", Kind::Kinematic, false, Kind::None, true, true},
                      PairCase{"DynamicTriggerVsStatic", Kind::Dynamic, true, Kind::None, false, true},
                      PairCase{"DynamicVsStaticTrigger", Kind::Dynamic, false, Kind::None, true, true},
                      PairCase{"DynamicTriggerVsKinematic", Kind::Dynamic, true, Kind::Kinematic, false, true},
                      PairCase{"BothTriggers", Kind::Kinematic, true, Kind::Dynamic, true, true},
                      PairCase{"StaticTriggerVsStatic", Kind::None, true, Kind::None, false, false},
                      PairCase{"KinematicVsStaticSolid", Kind::Kinematic, false, Kind::None, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- transforms carry colliders ----

struct CarryCase {
  const char* name;
  Kind childKind;
  Kind otherKind;
};

class ParentCarryTest : public PhysicsScene, public ::testing::WithParamInterface<CarryCase> {};

// Only the parent is moved by code. The child's collider must follow, whether it has a kinematic
// body or none, and must be in place for the very next step.
TEST_P(ParentCarryTest, MovingTheParentMovesTheChildsCollider) {
  GameObject* other = make("other", {0, 0, 0});
  giveBody(other, GetParam().otherKind);
  box(other, {1, 1});
  GameObject* map = engine.createObject("map");
  map->setPosition({20, 0, 0});
  // The child is given in world space, level with the map's x and 0.5 above it, so after the
  // scroll it should be at (0, 0.5).
  GameObject* child = make("child", {20, 0.5f, 0}, map);
  giveBody(child, GetParam().childKind);
  CircleCollider2D* cc = circle(child, 0.5f, true);
  frames(3);
  // At 20 units apart nothing may be reported, so the entries below can come only from the move.
  EXPECT_TRUE(log.empty());
  map->setPosition({0, 0, 0});  // scrolls the whole map
  frames(1);
  // Read from the Box2D body itself, to show that the simulation has the new pose and not just the
  // transform.
  EXPECT_NEAR(cc->fixture()->GetBody()->GetPosition().x, 0.f, 1e-5f);
  EXPECT_NEAR(cc->fixture()->GetBody()->GetPosition().y, 0.5f, 1e-5f);
  EXPECT_EQ(of("child", "tstay", "other").size(), 1u);
  EXPECT_EQ(of("other", "tstay", "child").size(), 1u);
  // Three quiet frames came first, so frame 4 means that the overlap was found without a frame of
  // delay.
  EXPECT_EQ(of("child", "tstay").front().frame, 4);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ParentCarryTest,
                         ::testing::Values(CarryCase{"StaticChildVsDynamic", Kind::None, Kind::Dynamic},
                                           CarryCase{"KinematicChildVsStatic", Kind::Kinematic, Kind::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, ShapesFollowTheLossyScale) {
  GameObject* other = make("other", {0, 0, 0});
  circle(other, 0.2f);
  GameObject* parent = engine.createObject("parent");
  // Parent and child share a position, so scaling the parent leaves the child's centre at 1.2. At
  // first the circles reach 0.5 + 0.2 = 0.7 and stay apart.
  parent->setPosition({1.2f, 0, 0});
  GameObject* child = make("child", {1.2f, 0, 0}, parent);
  body(child, BT::Kinematic);
  CircleCollider2D* cc = circle(child, 0.5f, true);
  cc->offset = {0, 0};
  frames(2);
  EXPECT_TRUE(log.empty());
  parent->setLocalScale({3, 2, 1});
  frames(1);
  auto* shape = static_cast<b2CircleShape*>(cc->fixture()->GetShape());
  // A circle cannot be stretched unevenly, so one factor is used: 0.5 * 3 = 1.5. That reaches the
  // other circle, as 1.5 + 0.2 is more than 1.2.
  EXPECT_FLOAT_EQ(shape->m_radius, 1.5f) << "the larger of |x| and |y|";
  EXPECT_EQ(of("child", "tstay", "other").size(), 1u);
  // The offset scales by the y factor alone, 1 * 2 = 2. The centres are then about 2.33 apart,
  // beyond the 1.7 that the two radii reach.
  cc->offset = {0, 1};  // scaled to 2 up: out of reach again
  frames(1);
  EXPECT_FLOAT_EQ(static_cast<b2CircleShape*>(cc->fixture()->GetShape())->m_p.y, 2.f);
  EXPECT_EQ(of("child", "tend", "other").size(), 1u);
}

// ---- changes from inside callbacks ----

TEST_F(PhysicsScene, ObjectDestroyedInItsOwnCallbackGetsNothingMore) {
  GameObject* player = make("player", {0, 0, 0});
  body(player, BT::Dynamic, 0);
  circle(player, 0.5f);
  GameObject* coin = make("coin", {0.2f, 0, 0});
  circle(coin, 0.3f, true);
  // The first recorder destroys its own object on whatever callback comes first, here the stay of
  // frame 1, while the engine is still handing out that frame's callbacks.
  coin->getComponent<Recorder>()->react = [](Recorder& r, const std::string&, GameObject*) {
    r.engine().destroy(&r.gameObject());
  };
  coin->addComponent<Recorder>()->log = &log;  // comes after the destroying one
  frames(1);
  EXPECT_EQ(of("coin", "tstay").size(), 1u) << "the second recorder of a destroyed object is skipped";
  EXPECT_EQ(of("player", "tstay", "coin").size(), 1u);
  EXPECT_EQ(of("player", "tend", "coin").size(), 1u) << "the survivor hears the end in the same frame";
  frames(5);
  EXPECT_EQ(engine.find("coin"), nullptr);
  // The whole history is the coin's one stay, the player's stay and the player's end. The extra
  // frames must add nothing.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(PhysicsScene, HandlerMayDestroyCreateAndMoveDuringContactBegin) {
  GameObject* player = make("player", {0, 0, 0});
  body(player, BT::Dynamic, 0);
  circle(player, 0.5f);
  GameObject* wall = make("wall", {5, 0, 0});
  body(wall, BT::Dynamic, 0);
  box(wall, {1, 4});
  GameObject* meteor = make("meteor", {-3, 0, 0});
  body(meteor, BT::Kinematic)->setVelocity({6, 0});
  circle(meteor, 0.5f);
  GameObject* spawned = nullptr;
  // The handler changes the world in many ways from within one callback: it destroys the other
  // side, creates an object with a body, and moves, resizes and pushes a third one. The captured
  // locals outlive the frames that call it.
  player->getComponent<Recorder>()->react = [&](Recorder& r, const std::string& kind, GameObject* other) {
    // The player also gets an end for the meteor, so the kind is checked first, or the changes
    // would be made twice. The other object is tested for null before its name is read.
    if (kind != "begin" || !other || other->name() != "meteor") return;
    Engine& e = r.engine();
    e.destroy(other);
    spawned = e.createObject("spark");
    spawned->setPosition({0, 3, 0});
    spawned->addComponent<Rigidbody2D>();
    spawned->addComponent<CircleCollider2D>();
    wall->setPosition({9, 0, 0});
    wall->getComponent<BoxCollider2D>()->size = {1, 8};
    wall->getComponent<Rigidbody2D>()->setVelocity({0, 1});
  };
  frames(40);
  EXPECT_EQ(of("player", "begin", "meteor").size(), 1u);
  // Destroying the meteor still gives the surviving player its one matching end.
  EXPECT_EQ(of("player", "end", "meteor").size(), 1u);
  EXPECT_TRUE(all("meteor").empty()) << "the meteor was destroyed before its side was told";
  EXPECT_EQ(engine.find("meteor"), nullptr);
  ASSERT_NE(spawned, nullptr);
  auto* rb = spawned->getComponent<Rigidbody2D>();
  ASSERT_NE(rb->body(), nullptr);
  EXPECT_LT(spawned->position().y, 3.f) << "the body made in a callback falls";
  // The wall was given only a vertical velocity, so its x must stay where the handler put it.
  EXPECT_NEAR(wall->position().x, 9.f, 1e-4f);
  auto* wallShape = static_cast<b2PolygonShape*>(wall->getComponent<BoxCollider2D>()->fixture()->GetShape());
  // Vertex 2 is a top corner in the body's own space, so it shows half of the new height, 8 / 2 =
  // 4, wherever the wall has moved to.
  EXPECT_NEAR(wallShape->m_vertices[2].y, 4.f, 1e-4f);
}

TEST_F(PhysicsScene, DisablingDuringAnOverlapEndsItOnceForBothSides) {
  GameObject* sweep = make("sweep", {0, 0, 0});
  body(sweep, BT::Kinematic);
  BoxCollider2D* sc = box(sweep, {2, 2}, true);
  GameObject* planet = make("planet", {0.5f, 0, 0});
  circle(planet, 1);
  int stays = 0;
  planet->getComponent<Recorder>()->react = [&](Recorder&, const std::string& kind, GameObject*) {
    // The counter goes up only for stays and matches once, at the third. The stays that follow the
    // re-enabling count on to 5 and do not switch the collider off again.
    if (kind == "tstay" && ++stays == 3) sc->setEnabled(false);
  };
  frames(10);
  EXPECT_EQ(of("planet", "tstay").size(), 3u);
  EXPECT_EQ(of("planet", "tend", "sweep").size(), 1u);
  // The sweep's collider is the one disabled, but its object is still alive, so it hears the end
  // as well.
  EXPECT_EQ(of("sweep", "tend", "planet").size(), 1u);
  EXPECT_EQ(of("planet", "tend").front().frame, 3) << "in the same frame as the change";
  const size_t before = log.size();
  frames(5);
  EXPECT_EQ(log.size(), before) << "a disabled collider takes part in nothing";
  sc->setEnabled(true);
  frames(2);
  // Three stays before the change and two after it: the overlap resumes in the first frame after
  // enabling.
  EXPECT_EQ(of("planet", "tstay").size(), 5u) << "and is back once enabled";
}

TEST_F(PhysicsScene, LeavingBetweenStepsEndsAtOnce) {
  GameObject* player = make("player", {0, 0, 0});
  body(player, BT::Dynamic, 0);
  CircleCollider2D* pc = circle(player, 0.5f);
  GameObject* coin = make("coin", {0.2f, 0, 0});
  circle(coin, 0.3f, true);
  frames(2);
  // No frame runs between this call and the checks, so both ends must be sent from within the call
  // and not wait for the next step.
  pc->setEnabled(false);  // from update code, say
  ASSERT_EQ(of("coin", "tend", "player").size(), 1u) << "ended inside setEnabled";
  EXPECT_EQ(of("player", "tend", "coin").size(), 1u) << "the player's object is still there to hear it";
  pc->setEnabled(true);
  frames(1);
  // Two stays from before and one from the frame after enabling.
  ASSERT_EQ(of("coin", "tstay").size(), 3u);

  // A delayed destroy frees the player in the same frame it runs; the coin still hears of it, naming it.
  engine.destroy(player, 0.04f);
  // At 1/60 s per frame the delay of 0.04 s runs out at about the third frame, so six frames cover
  // the destroy and some quiet frames after it.
  frames(6);
  EXPECT_EQ(engine.find("player"), nullptr);
  auto ends = of("coin", "tend");
  ASSERT_EQ(ends.size(), 2u);
  // The name must still be right although the player is gone by the time the log is read.
  EXPECT_EQ(ends[1].other, "player");
  EXPECT_GT(ends[1].frame, 3);
  EXPECT_EQ(of("coin", "tstay").back().frame, ends[1].frame) << "the end follows that frame's stay, then nothing";
  // This one end is from the earlier disabling, when the player was still alive.
  EXPECT_EQ(of("player", "tend").size(), 1u) << "the destroyed side is not told";
}

// ---- disabled colliders ----

enum class Off { Collider, Object, NotSimulated, BodyDisabled };

class DisabledTest : public PhysicsScene, public ::testing::WithParamInterface<Off> {};

TEST_P(DisabledTest, TakesPartInNothingUntilBack) {
  GameObject* floor = make("floor", {0, 0, 0});
  Rigidbody2D* frb = body(floor, BT::Static);
  BoxCollider2D* fc = box(floor, {10, 1});
  GameObject* sweep = make("sweep", {3, 0, 0});
  body(sweep, BT::Kinematic);
  box(sweep, {1, 1}, true);
  // Switches the floor off or on in the way under test. One way sets a plain field and the others
  // are calls, but the expectations below are the same for all four.
  auto setOn = [&](bool on) {
    switch (GetParam()) {
      case Off::Collider: fc->setEnabled(on); break;
      case Off::Object: floor->setActive(on); break;
      case Off::NotSimulated: frb->simulated = on; break;
      case Off::BodyDisabled: frb->setEnabled(on); break;
    }
  };
  // The floor is off before the first frame, so it has no earlier contact that could leave an end
  // in the log.
  setOn(false);
  GameObject* ball = make("ball", {0, 2, 0});
  body(ball, BT::Dynamic);
  circle(ball, 0.5f);
  frames(60);
  EXPECT_LT(ball->position().y, -1.f) << "fell through";
  // The sweep lies over the floor all this time, so an empty log shows that triggers ignore the
  // floor as well as solid bodies.
  EXPECT_TRUE(log.empty()) << log.front().self << " got " << log.front().kind;

  setOn(true);
  // A fresh ball is needed, since the first is already far below the floor. It drops at x = -2,
  // clear of the sweep at 3.
  GameObject* second = make("second", {-2, 2, 0});
  body(second, BT::Dynamic);
  circle(second, 0.5f);
  frames(60);
  EXPECT_NEAR(second->position().y, 1.f, 0.03f) << "lands once the floor is back";
  EXPECT_EQ(of("second", "begin", "floor").size(), 1u);
  // One stay for each of the 60 frames since the return, so the overlap counts from the first of
  // them.
  EXPECT_EQ(of("sweep", "tstay", "floor").size(), 60u);
}

std::string offName(const ::testing::TestParamInfo<Off>& info) {
  // Indexed by the value of the enum, so the names must stay in the order in which Off declares
  // its members, and a new member needs a name here.
  static const char* const kNames[] = {"Collider", "Object", "NotSimulated", "BodyDisabled"};
  return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, DisabledTest,
                         ::testing::Values(Off::Collider, Off::Object, Off::NotSimulated, Off::BodyDisabled), offName);

}  // namespace
}  // namespace physics_test
