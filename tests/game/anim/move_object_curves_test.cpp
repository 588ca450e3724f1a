// The easing curves against closed forms computed in double, plus the exact values the tweens rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/anim/move_object.h"
#include "tests/game/anim/ease_reference.h"

namespace {

using namespace ease_ref;

TEST(MoveObjectCurves, TableFollowsEaseTypeNumbering) {
  ASSERT_EQ(curves().size(), 32u);
  for (size_t i = 0; i < curves().size(); ++i) EXPECT_EQ(int(curves()[i].type), int(i)) << curves()[i].name;
  EXPECT_EQ(int(Ease::punch), 32);
  EXPECT_EQ(MoveObject::kEaseTypeCount, 33);
  EXPECT_EQ(MoveObject::DEFAULT_EASE_TYPE, Ease::easeOutExpo);
  EXPECT_EQ(int(MoveObject::DEFAULT_EASE_TYPE), 16);
}

// Every curve at a spread of progress values, out-of-range ones included (the progress is unclamped except
// for linear and spring), in several (start, end) units, one of them falling.
TEST(MoveObjectCurves, MatchClosedFormsInDouble) {
  const float progress[] = {-0.5f, -0.1f, 0.0f, 0.05f, 0.2f, 0.25f, 0.3f,  0.36f, 0.4f, 0.45f, 0.5f,
                            0.55f, 0.6f,  0.7f, 0.75f, 0.8f, 0.9f,  0.95f, 0.99f, 1.0f, 1.1f,  1.2f};
  const float ranges[][2] = {{0, 1}, {-3, 5}, {10, 2}, {0.25f, 0.75f}};
  for (const Curve& c : curves()) {
    for (auto& r : ranges) {
      const double start = r[0], d = double(r[1]) - r[0];
      for (float p : progress) {
        const float got = c.fn(r[0], r[1], p);
        const double want = start + d * c.ref(double(p));
        SCOPED_TRACE(std::string(c.name) + " start=" + std::to_string(r[0]) + " end=" + std::to_string(r[1]) +
                     " p=" + std::to_string(p));
        if (std::isnan(want)) {  // the circular curves outside their domain
          EXPECT_TRUE(std::isnan(got)) << got;
          continue;
        }
        EXPECT_NEAR(got, want, 2e-5 * (1 + std::fabs(start) + std::fabs(d) + std::fabs(want)));
      }
    }
  }
}

// Values that must come out exactly, not just close.
TEST(MoveObjectCurves, ExactValues) {
  struct Case {
    const char* what;
    float got;
    float want;
  };
  const Case cases[] = {
      // The expo curves never quite reach their ends: 2^-10 of the distance is left over.
      {"easeInExpo(0,1,0)", MoveObject::easeInExpo(0, 1, 0), 0.0009765625f},
      {"easeInExpo(2,6,0)", MoveObject::easeInExpo(2, 6, 0), 2.00390625f},
      {"easeOutExpo(0,1,1)", MoveObject::easeOutExpo(0, 1, 1), 0.9990234375f},
      {"easeOutExpo(2,6,1)", MoveObject::easeOutExpo(2, 6, 1), 5.99609375f},
      {"easeOutExpo(2,6,0)", MoveObject::easeOutExpo(2, 6, 0), 2.0f},
      // linear and spring clamp their progress.
      {"linear(2,6,1.2)", MoveObject::linear(2, 6, 1.2f), 6.0f},
      {"linear(2,6,-0.3)", MoveObject::linear(2, 6, -0.3f), 2.0f},
      {"linear(2,6,0.25)", MoveObject::linear(2, 6, 0.25f), 3.0f},
      {"spring(2,6,-0.5)", MoveObject::spring(2, 6, -0.5f), 2.0f},
      {"spring(2,6,1.5)", MoveObject::spring(2, 6, 1.5f), 6.0f},
      // The elastic curves pin their ends with exact comparisons.
      {"easeInElastic(2,6,0)", MoveObject::easeInElastic(2, 6, 0), 2.0f},
      {"easeInElastic(2,6,1)", MoveObject::easeInElastic(2, 6, 1), 6.0f},
      {"easeOutElastic(2,6,0)", MoveObject::easeOutElastic(2, 6, 0), 2.0f},
      {"easeOutElastic(2,6,1)", MoveObject::easeOutElastic(2, 6, 1), 6.0f},
      {"easeInOutElastic(2,6,0)", MoveObject::easeInOutElastic(2, 6, 0), 2.0f},
      {"easeInOutElastic(2,6,1)", MoveObject::easeInOutElastic(2, 6, 1), 6.0f},
      // Halfway points of the mirrored curves.
      {"easeInOutQuad(2,6,0.5)", MoveObject::easeInOutQuad(2, 6, 0.5f), 4.0f},
      {"easeInOutCubic(2,6,0.5)", MoveObject::easeInOutCubic(2, 6, 0.5f), 4.0f},
      {"easeInOutQuart(2,6,0.5)", MoveObject::easeInOutQuart(2, 6, 0.5f), 4.0f},
      {"easeInOutQuint(2,6,0.5)", MoveObject::easeInOutQuint(2, 6, 0.5f), 4.0f},
      {"easeInOutExpo(2,6,0.5)", MoveObject::easeInOutExpo(2, 6, 0.5f), 4.0f},
      {"easeInOutCirc(2,6,0.5)", MoveObject::easeInOutCirc(2, 6, 0.5f), 4.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// The back curves overshoot: easeOutBack passes its end and comes back, easeInBack first dips below start.
TEST(MoveObjectCurves, BackOvershootsAndStaysUnclamped) {
  EXPECT_GT(MoveObject::easeOutBack(0, 10, 0.7f), 10.0f);
  EXPECT_LT(MoveObject::easeInBack(0, 10, 0.3f), 0.0f);
  // Past the end the curve keeps rising: this is what the float tween's last curve step delivers.
  EXPECT_GT(MoveObject::easeOutBack(0, 10, 1.02f), MoveObject::easeOutBack(0, 10, 1.0f));
  EXPECT_NEAR(MoveObject::easeOutBack(0, 10, 1.0f), 10.0f, 1e-5);
}

// The bounce shape at its breakpoints, bit for bit. Each parabola evaluated here in single precision on its
// own; the curve must pick the branch its comparisons select.
TEST(MoveObjectCurves, BounceBreakpointsPickTheRightBranch) {
  auto branch = [](int i, float p) {
    switch (i) {
      case 1: return 7.5625f * p * p;
      case 2: {
        float r = p - 0.54545456f;
        return 7.5625f * r * r + 0.75f;
      }
      case 3: {
        float r = p - 0.8181818f;
        return 7.5625f * r * r + 0.9375f;
      }
      default: {
        float r = p - 0.95454544f;
        return 7.5625f * r * r + 0.984375f;
      }
    }
  };
  const float b1 = 0.36363637f, b2 = 0.72727275f;
  const float b3f = 2.5f / 2.75f;  // the single-precision quotient, 0.90909094
  const double b3d = 2.5 / 2.75;   // the double the curve compares against, 0.9090909090909091

  // The single-precision quotient rounds up past the double, so no float lies between the two: the double
  // comparison and a single-precision one select the same branch for every float progress.
  const float belowB3 = std::nextafter(b3f, 0.0f);
  ASSERT_GT(double(b3f), b3d);
  ASSERT_LT(double(belowB3), b3d);
  EXPECT_TRUE(belowB3 < b3f);
  EXPECT_FALSE(b3f < b3f);

  struct Case {
    float p;
    int branch;     // the one the curve must use
    int neighbour;  // the adjacent one, which gives a different float here
  };
  const Case cases[] = {
      {std::nextafter(b1, 0.0f), 1, 2},  {std::nextafter(b1, 1.0f), 2, 1},
      {std::nextafter(b2, 0.0f), 2, 3},  {b2, 3, 2},
      {std::nextafter(b2, 1.0f), 3, 2},  {belowB3, 3, 4},
      {std::nextafter(b3f, 1.0f), 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p=" << c.p);
    ASSERT_NE(branch(c.branch, c.p), branch(c.neighbour, c.p));
    EXPECT_EQ(MoveObject::easeOutBounce(0, 1, c.p), branch(c.branch, c.p));
  }
  // At the quotients 1/2.75 and 2.5/2.75 themselves the neighbouring parabolas agree: exactly 1.
  EXPECT_EQ(MoveObject::easeOutBounce(0, 1, b1), 1.0f);
  EXPECT_EQ(MoveObject::easeOutBounce(0, 1, b3f), 1.0f);

  // Double-precision reference of the whole shape: the float curve stays within rounding of it everywhere.
  for (int i = 0; i <= 1000; ++i) {
    const float p = float(i) / 1000;
    EXPECT_NEAR(MoveObject::easeOutBounce(0, 1, p), cOutBounce(double(p)), 1e-6) << p;
  }
}

}  // namespace
