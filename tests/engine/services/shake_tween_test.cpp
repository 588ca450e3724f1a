// Shake tween: stays within its amplitudes, always ends back at rest, follows the game's time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/shake_tween.h"

namespace {

using eng::ShakeTween;
using eng::Vec2;
using eng::Vec3;

class Shake : public ::testing::Test {
 protected:
  eng::Engine e;
  eng::GameObject* cam = nullptr;
  const Vec3 rest{1.25f, 6.1f, -100.f};
  void SetUp() override {
    cam = e.createObject("camera");
    cam->setLocalPosition(rest);
    e.frame();
  }
  // Positions seen after each frame until the shake is over (at most `limit` frames).
  std::vector<Vec3> run(int limit) {
    std::vector<Vec3> seen;
    // The check for a running shake comes before each frame, so the last position is the one left
    // by the frame that ended it. With no shake running the list is empty.
    for (int i = 0; i < limit && ShakeTween::isShaking(*cam); ++i) {
      e.frame();
      seen.push_back(cam->localPosition());
    }
    return seen;
  }
};

TEST_F(Shake, MovesWithinTheAmplitudesThenRestsExactlyWhereItWas) {
  const Vec2 amp{0.5f, 0.8f};
  ASSERT_TRUE(ShakeTween::shakePosition(*cam, amp, 0.2f));
  EXPECT_FALSE(cam->localPosition() == rest) << "the first offset shows at once";
  const std::vector<Vec3> seen = run(100);
  ASSERT_EQ(seen.size(), 12u);  // 0.2 s at 60 frames per second
  float maxX = 0, maxY = 0;
  // The last entry is the rest position itself, so the loop leaves it out: with 12 entries it
  // checks indexes 0 to 10.
  for (size_t i = 0; i + 1 < seen.size(); ++i) {
    const Vec3 d = seen[i] - rest;
    // The slack covers float rounding from adding an offset to the rest position and subtracting
    // it again.
    EXPECT_LE(std::fabs(d.x), amp.x + 1e-5f);
    EXPECT_LE(std::fabs(d.y), amp.y + 1e-5f);
    EXPECT_EQ(d.z, 0.f);
    maxX = std::max(maxX, std::fabs(d.x));
    maxY = std::max(maxY, std::fabs(d.y));
    if (i > 0) {
      EXPECT_FALSE(seen[i] == seen[i - 1]) << "frame " << i;
    }
  }
  // A shake that barely moved would pass the upper limits, so the largest offsets must also exceed
  // a quarter of each amplitude: 0.125 in x and 0.2 in y.
  EXPECT_GT(maxX, amp.x * 0.25f);
  EXPECT_GT(maxY, amp.y * 0.25f);
  EXPECT_TRUE(seen.back() == rest);
  e.frame();
  EXPECT_EQ(cam->getComponent<ShakeTween>(), nullptr);
  EXPECT_TRUE(cam->localPosition() == rest);
}

TEST_F(Shake, StopRestoresAtOnceAndARestartKeepsTheRestPosition) {
  ShakeTween::shakePosition(*cam, {0.7f, 1.1f}, 0.2f);
  e.frame();
  e.frame();
  // A second hit during the shake restarts it around the same rest position, not the shaken one.
  ShakeTween::shakePosition(*cam, {0.7f, 1.1f}, 0.2f);
  e.frame();
  ASSERT_TRUE(ShakeTween::isShaking(*cam));
  EXPECT_EQ(cam->getComponents<ShakeTween>().size(), 1u);
  // This call restarts the shake once more; the tween it returns is asked which x and y it will go
  // back to.
  EXPECT_TRUE(ShakeTween::shakePosition(*cam, {0.7f, 1.1f}, 0.2f)->restPosition() == rest.xy());
  ShakeTween::stop(*cam);
  EXPECT_TRUE(cam->localPosition() == rest);
  EXPECT_FALSE(ShakeTween::isShaking(*cam));
  // A tween that survived the stop would move the camera in this frame.
  e.frame();
  EXPECT_TRUE(cam->localPosition() == rest);
  ShakeTween::stop(*cam);  // nothing running: nothing changes
  EXPECT_TRUE(cam->localPosition() == rest);
  EXPECT_EQ(ShakeTween::shakePosition(*cam, {1, 1}, 0), nullptr);
  EXPECT_TRUE(cam->localPosition() == rest);
}

TEST_F(Shake, AMoveByOtherCodeBecomesTheNewRest) {
  ShakeTween::shakePosition(*cam, {0.5f, 0.8f}, 0.2f);
  e.frame();
  const Vec3 moved{0, 9.5f, -100};
  cam->setLocalPosition(moved);  // the camera follows again while the tween still runs
  run(100);
  EXPECT_TRUE(cam->localPosition() == moved);
}

TEST_F(Shake, RunsOnGameTimeUnlessAskedForRealTime) {
  struct Case {
    bool realTime;
    bool endsWhilePaused;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.realTime);
    e.setTimeScale(0);
    ShakeTween::shakePosition(*cam, {0.5f, 0.8f}, 0.2f, c.realTime);
    const Vec3 first = cam->localPosition();
    // 60 frames are five times the 12 the shake needs, so the real-time case has room to end while
    // the game-time case runs into the limit.
    const std::vector<Vec3> seen = run(60);
    EXPECT_EQ(!ShakeTween::isShaking(*cam), c.endsWhilePaused);
    if (!c.realTime) {
      for (const Vec3& p : seen) EXPECT_TRUE(p == first) << "frozen while the game stands still";
      e.setTimeScale(1);
      // The paused frames used up none of the duration, so all 12 frames are still to come.
      EXPECT_EQ(run(100).size(), 12u);
    }
    EXPECT_TRUE(cam->localPosition() == rest);
    e.setTimeScale(1);
  }
}

TEST(ShakePattern, SameCallSameMotion) {
  auto record = [] {
    eng::Engine e;
    e.random().reseed(99);
    eng::GameObject* o = e.createObject("o");
    ShakeTween::shakePosition(*o, {0.5f, 0.8f}, 0.5f);
    std::vector<Vec3> seen;
    // 40 frames go past the 30 that 0.5 s takes, so the comparison covers the end of the shake
    // too.
    for (int i = 0; i < 40; ++i) {
      e.frame();
      seen.push_back(o->localPosition());
    }
    return std::make_pair(seen, e.random().next());
  };
  const auto a = record(), b = record();
  EXPECT_EQ(a.first, b.first);
  // A fresh generator with the same seed gives the value the engine would draw first if the shake
  // had drawn none.
  eng::Random untouched(99);
  EXPECT_EQ(a.second, untouched.next()) << "the shake leaves the game's random sequence alone";
}

}  // namespace
