// The bot's planner on hand-made views: it grabs a cluster at its middle for the combo although a single planet
// is nearer (without the pull of the combo it would take the single one); hazards are foreseen where they will be.
#include <gtest/gtest.h>

#include "tools/autoplay/planner.h"

namespace autoplay {
namespace {

int kCluster, kMembers[3], kSingle;  // addresses as identities

// She flies slowly upward from the middle of the picture; a planet up left, a cluster of three up right.
FieldView view() {
  FieldView v;
  v.valid = v.runStarted = v.inputOpen = true;
  v.charPos = {0, 0};
  v.charVel = {0, 4};
  v.viewCentre = {0, 4};
  v.lives = 3;
  v.planets.push_back({&kSingle, {-3.5f, 1.f}, 0.8f, {}});
  const eng::Vec2 centre{2.f, 4.f};
  const eng::Vec2 offsets[3] = {{0, 0.95f}, {-0.82f, -0.47f}, {0.82f, -0.47f}};
  for (int i = 0; i < 3; ++i) {
    Body b{&kMembers[i], centre + offsets[i], 0.5f, {}};
    b.group = &kCluster;
    b.groupPos = centre;
    v.planets.push_back(b);
  }
  return v;
}

// Where the first press of a second of this flight lands.
Touch firstPress(float comboPull) {
  PlannerTuning t;
  t.comboPull = comboPull;
  Planner p(t);
  for (int i = 0; i < 60; ++i) {
    FieldView f = view();
    f.frame = i;
    const Touch touch = p.step(f);
    if (touch.pressed) return touch;
  }
  return {};
}

TEST(Planner, GrabsAClusterAtItsMiddleOverANearerSinglePlanet) {
  struct Case {
    float pull;
    eng::Vec2 expected;
  };
  for (const Case& c : {Case{PlannerTuning{}.comboPull, {2.f, 4.f}}, Case{0.f, {-3.5f, 1.f}}}) {
    SCOPED_TRACE("combo pull " + std::to_string(c.pull));
    const Touch t = firstPress(c.pull);
    ASSERT_TRUE(t.pressed);
    EXPECT_NEAR(t.world.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(t.world.y, c.expected.y, 1e-4f);
  }
}

TEST(Planner, ATurningPartIsForeseenOnItsCircleAndAMeteorOnItsLine) {
  Body mace{&kSingle, {2, 0}, 0.5f, {0, -1}};
  mace.orbitCentre = {0, 0};
  mace.spin = 1.5707963f;  // a quarter turn a second
  const eng::Vec2 later = mace.at(1.f);
  EXPECT_NEAR(later.x, 0.f, 1e-4f);
  EXPECT_NEAR(later.y, 2.f - 1.f, 1e-4f) << "a quarter turn on, and the whole gimmick drifted down with the field";
  const Body meteor{&kSingle, {2, 0}, 0.5f, {3, -4}};
  EXPECT_NEAR((meteor.at(0.5f) - eng::Vec2{3.5f, -2.f}).length(), 0.f, 1e-5f);
}

}  // namespace
}  // namespace autoplay
