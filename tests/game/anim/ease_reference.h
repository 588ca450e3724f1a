/*
 * Turns progress p from 0 to 1 into the fraction of the way a value should have moved, one plain
 * function per easing. curves() then joins each of these to the game's enumerator and function, so
 * a test can walk one table and compare both sides. The references return only the fraction; start
 * and end values must be applied to it before it is compared with the game's result.
 */
#pragma once
// Reference easing curves for the tests, computed in double from their closed forms (mirrored halves,
// 1 - (1 - p)^n, ...) rather than in the incremental form the game uses.
#include <cmath>
#include <vector>

#include "game/anim/move_object.h"

namespace ease_ref {

using game::MoveObject;
using Ease = MoveObject::EaseType;

constexpr double kPi = 3.14159265358979323846;

// Normalised curves c(p): every easing returns start + (end - start) * c(p).
inline double cInQuad(double p) { return p * p; }
// An Out curve is its In curve turned about the middle, 1 - cIn(1 - p): at p = 0.25 this gives 1 -
// 0.5625 = 0.4375.
inline double cOutQuad(double p) { return 1 - (1 - p) * (1 - p); }
// For power n the factor is 2^(n-1), which makes both halves meet at 0.5: here 2 * 0.25, and in
// the cubic, quartic and quintic forms 4/8, 8/16 and 16/32.
inline double cInOutQuad(double p) { return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p); }
inline double cInCubic(double p) { return std::pow(p, 3); }
inline double cOutCubic(double p) { return 1 - std::pow(1 - p, 3); }
inline double cInOutCubic(double p) { return p < 0.5 ? 4 * std::pow(p, 3) : 1 - 4 * std::pow(1 - p, 3); }
inline double cInQuart(double p) { return std::pow(p, 4); }
inline double cOutQuart(double p) { return 1 - std::pow(1 - p, 4); }
inline double cInOutQuart(double p) { return p < 0.5 ? 8 * std::pow(p, 4) : 1 - 8 * std::pow(1 - p, 4); }
inline double cInQuint(double p) { return std::pow(p, 5); }
inline double cOutQuint(double p) { return 1 - std::pow(1 - p, 5); }
inline double cInOutQuint(double p) { return p < 0.5 ? 16 * std::pow(p, 5) : 1 - 16 * std::pow(1 - p, 5); }
inline double cInSine(double p) { return 1 - std::cos(p * kPi / 2); }
inline double cOutSine(double p) { return std::sin(p * kPi / 2); }
inline double cInOutSine(double p) { return (1 - std::cos(kPi * p)) / 2; }
// Not pinned at its start: p = 0 gives 2^-10, about 0.00098, and p = 1 gives exactly 1. cOutExpo
// has the same gap at its end instead.
inline double cInExpo(double p) { return std::pow(2.0, 10 * p - 10); }
inline double cOutExpo(double p) { return 1 - std::pow(2.0, -10 * p); }
inline double cInOutExpo(double p) {
  return p < 0.5 ? std::pow(2.0, 20 * p - 10) / 2 : 1 - std::pow(2.0, 10 - 20 * p) / 2;
}
// The circle curves are defined only for p in 0..1; just outside it a square root can get a
// negative argument and return NaN.
inline double cInCirc(double p) { return 1 - std::sqrt(1 - p * p); }
inline double cOutCirc(double p) { return std::sqrt(p * (2 - p)); }
// Each half is a quarter circle at half size: p = 0.3 gives (1 - 0.8) / 2 = 0.1 and p = 0.7 gives
// 0.9.
inline double cInOutCirc(double p) {
  return p < 0.5 ? (1 - std::sqrt(1 - 4 * p * p)) / 2 : (1 + std::sqrt(1 - 4 * (1 - p) * (1 - p))) / 2;
}
inline double clamp01(double p) { return p < 0 ? 0 : p > 1 ? 1 : p; }
inline double cLinear(double p) { return clamp01(p); }
// The clamp is required here, since pow of a negative base with exponent 2.2 is NaN. At c = 1 the
// sine term is multiplied by 0 and the last factor is 1, so the curve ends exactly at 1.
inline double cSpring(double p) {
  const double c = clamp01(p);
  return (std::sin(c * kPi * (0.2 + 2.5 * c * c * c)) * std::pow(1 - c, 2.2) + c) * (1 + 1.2 * (1 - c));
}
// Four parabolas of width 1/2.75, 0.5/2.75, 0.25/2.75 and 0.125/2.75 touching 1 at their ends.
inline double cOutBounce(double p) {
  // k is w squared, so the first parabola reaches 1 at p = 1/w. Each later one bottoms out at 1
  // minus its half-width squared, in units of 1/w: 1 - 0.5^2 = 0.75, then 0.9375 and 0.984375.
  const double k = 7.5625, w = 2.75;
  if (p < 1 / w) return k * p * p;
  if (p < 2 / w) return k * (p - 1.5 / w) * (p - 1.5 / w) + 0.75;
  if (p < 2.5 / w) return k * (p - 2.25 / w) * (p - 2.25 / w) + 0.9375;
  return k * (p - 2.625 / w) * (p - 2.625 / w) + 0.984375;
}
inline double cInBounce(double p) { return 1 - cOutBounce(1 - p); }
// Each half runs a full bounce at double speed and half height; both give 0.5 in the middle
// because cOutBounce(0) is 0.
inline double cInOutBounce(double p) {
  return p < 0.5 ? (1 - cOutBounce(1 - 2 * p)) / 2 : (1 + cOutBounce(2 * p - 1)) / 2;
}
// Sets how far the Back curves overshoot: with this value cInBack dips to about -0.1 near p =
// 0.42, so results outside 0..1 are expected.
constexpr double kS = 1.70158;
inline double cInBack(double p) { return p * p * ((kS + 1) * p - kS); }
inline double cOutBack(double p) { return 1 + (p - 1) * (p - 1) * ((kS + 1) * (p - 1) + kS); }
inline double cInOutBack(double p) {
  // Halving the height would halve the overshoot too; the larger s brings the dip back to about
  // 0.1.
  const double s = kS * 1.525;
  if (p < 0.5) return 2 * p * p * ((s + 1) * 2 * p - s);
  // r runs from -1 to 0 over the second half, giving 0.5 at the join and 1 at the end.
  const double r = 2 * p - 2;
  return (r * r * ((s + 1) * r + s) + 2) / 2;
}
// Elastic: period 0.3, quarter-period shift, so the angular frequency is 2*pi/0.3 = 20*pi/3. The wave alone
// misses its ends by 2^-10 of the amplitude, which is why the curves pin p = 0 and p = 1.
constexpr double kW = 20 * kPi / 3;
inline double cInElastic(double p) {
  if (p == 0 || p == 1) return p;
  return -std::pow(2.0, 10 * (p - 1)) * std::sin((p - 1.075) * kW);
}
// The wave swings around 1 while its amplitude decays: p = 0.5 gives 1 + 2^-5 * 0.5 = 1.015625.
inline double cOutElastic(double p) {
  if (p == 0 || p == 1) return p;
  return 1 + std::pow(2.0, -10 * p) * std::sin((p - 0.075) * kW);
}
inline double cInOutElastic(double p) {
  if (p == 0 || p == 1) return p;
  // r runs from -1 to 1, so the amplitude grows up to the middle and decays after it. At r = 0 the
  // sine is -1 and both branches give 0.5.
  const double r = 2 * p - 1;
  if (p < 0.5) return -0.5 * std::pow(2.0, 10 * r) * std::sin((r - 0.075) * kW);
  return 1 + 0.5 * std::pow(2.0, -10 * r) * std::sin((r - 0.075) * kW);
}

struct Curve {
  Ease type;
  const char* name;
  MoveObject::EasingFunction fn;
  double (*ref)(double);
};

// In EaseType order: the integer of each member is its index here.
inline const std::vector<Curve>& curves() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. A new row must go at the position of its enumerator's integer, or lookups by index pick
  // the wrong curve.
  static const std::vector<Curve> all = {
      {Ease::easeInQuad, "easeInQuad", &MoveObject::easeInQuad, cInQuad},
      {Ease::easeOutQuad, "easeOutQuad", &MoveObject::easeOutQuad, cOutQuad},
      {Ease::easeInOutQuad, "easeInOutQuad", &MoveObject::easeInOutQuad, cInOutQuad},
      {Ease::easeInCubic, "easeInCubic", &MoveObject::easeInCubic, cInCubic},
      {Ease::easeOutCubic, "easeOutCubic", &MoveObject::easeOutCubic, cOutCubic},
      {Ease::easeInOutCubic, "easeInOutCubic", &MoveObject::easeInOutCubic, cInOutCubic},
      {Ease::easeInQuart, "easeInQuart", &MoveObject::easeInQuart, cInQuart},
      {Ease::easeOutQuart, "easeOutQuart", &MoveObject::easeOutQuart, cOutQuart},
      {Ease::easeInOutQuart, "easeInOutQuart", &MoveObject::easeInOutQuart, cInOutQuart},
      {Ease::easeInQuint, "easeInQuint", &MoveObject::easeInQuint, cInQuint},
      {Ease::easeOutQuint, "easeOutQuint", &MoveObject::easeOutQuint, cOutQuint},
      {Ease::easeInOutQuint, "easeInOutQuint", &MoveObject::easeInOutQuint, cInOutQuint},
      {Ease::easeInSine, "easeInSine", &MoveObject::easeInSine, cInSine},
      {Ease::easeOutSine, "easeOutSine", &MoveObject::easeOutSine, cOutSine},
      {Ease::easeInOutSine, "easeInOutSine", &MoveObject::easeInOutSine, cInOutSine},
      {Ease::easeInExpo, "easeInExpo", &MoveObject::easeInExpo, cInExpo},
      {Ease::easeOutExpo, "easeOutExpo", &MoveObject::easeOutExpo, cOutExpo},
      {Ease::easeInOutExpo, "easeInOutExpo", &MoveObject::easeInOutExpo, cInOutExpo},
      {Ease::easeInCirc, "easeInCirc", &MoveObject::easeInCirc, cInCirc},
      {Ease::easeOutCirc, "easeOutCirc", &MoveObject::easeOutCirc, cOutCirc},
      {Ease::easeInOutCirc, "easeInOutCirc", &MoveObject::easeInOutCirc, cInOutCirc},
      {Ease::linear, "linear", &MoveObject::linear, cLinear},
      {Ease::spring, "spring", &MoveObject::spring, cSpring},
      {Ease::easeInBounce, "easeInBounce", &MoveObject::easeInBounce, cInBounce},
      {Ease::easeOutBounce, "easeOutBounce", &MoveObject::easeOutBounce, cOutBounce},
      {Ease::easeInOutBounce, "easeInOutBounce", &MoveObject::easeInOutBounce, cInOutBounce},
      {Ease::easeInBack, "easeInBack", &MoveObject::easeInBack, cInBack},
      {Ease::easeOutBack, "easeOutBack", &MoveObject::easeOutBack, cOutBack},
      {Ease::easeInOutBack, "easeInOutBack", &MoveObject::easeInOutBack, cInOutBack},
      {Ease::easeInElastic, "easeInElastic", &MoveObject::easeInElastic, cInElastic},
      {Ease::easeOutElastic, "easeOutElastic", &MoveObject::easeOutElastic, cOutElastic},
      {Ease::easeInOutElastic, "easeInOutElastic", &MoveObject::easeInOutElastic, cInOutElastic},
  };
  return all;
}

}  // namespace ease_ref
