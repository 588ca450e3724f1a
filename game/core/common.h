#pragma once
// Angle constants and helpers shared by the swing and the stage generators, and a real-time timer task.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/task.h"

namespace game {

struct Common {
  // Float constants; the swing compares rotations against them for exact equality.
  static const float PIHALF;
  static const float PI;
  static const float PIADDPIHALF;  // PIHALF + PI, added in float

  static float Magnitude(eng::Vec3 a);
  static float Magnitude(eng::Vec2 a);
  static float dir2Rot(double angle);   // degrees -> radians (computed in double, narrowed)
  static double rot2Dir(float radian);  // radians -> degrees (computed in float, widened)
  // atan2(y, x) + PI, in [0, 2*PI]: the direction of the vector opposite to (x, y).
  static float Atan2(float y, float x);
  // Calls `finish` once `limit` seconds of real time have passed since the task started, then ends a frame later.
  static eng::Task Timer(float limit, std::function<void()> finish);
};

}  // namespace game
