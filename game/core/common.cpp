/*
 * Gives the angle constants, vector lengths, degree and radian conversions, and a timer task that
 * counts real time rather than frames.
 */
#include "game/core/common.h"

#include <cmath>

#include "engine/core/engine.h"

namespace game {

const float Common::PIHALF = 1.5707964f;
const float Common::PI = 3.1415927f;
const float Common::PIADDPIHALF = Common::PIHALF + Common::PI;

float Common::Magnitude(eng::Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
float Common::Magnitude(eng::Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

float Common::dir2Rot(double angle) { return float(angle / 180.0 * 3.1415927410125732); }

double Common::rot2Dir(float radian) { return double(radian * 180.f / 3.1415927f); }

// Atan2(0, 1) gives PI and Atan2(1, 0) gives 1.5 * PI.
float Common::Atan2(float y, float x) { return std::atan2(y, x) + PI; }

eng::Task Common::Timer(float limit, std::function<void()> finish) {
  eng::Engine* e = eng::Engine::current();
  const double start = e->time().realtimeSinceStartup;
  while (e->time().realtimeSinceStartup - start < double(limit)) co_await eng::NextFrame{};
  // A limit of zero or less gets here without waiting a frame; an empty finish is skipped.
  if (finish) finish();
  co_await eng::NextFrame{};
}

}  // namespace game
