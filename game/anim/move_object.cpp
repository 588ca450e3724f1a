/*
 * Maps a tween's progress to eased values and hands them to callbacks frame by frame. Both ValueTo
 * forms look up a curve with GetEasingFunction, then repeat in a coroutine: evaluate, call back,
 * add the current engine's scaled delta, suspend until the next frame. They finish with the exact
 * target, which hides the small error some curves have at their end. AsyncValueTo runs the same
 * coroutines on the object in m_Instance, so a MoveObject must have been created first.
 * AcceleratedMotion keeps the same frame loop but uses a closed formula in place of a curve.
 */
#include "game/anim/move_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

namespace {

// Single-precision constants, as the curves were tuned with them.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// Sets how far the back curves swing past their range: 1.70158 gives about 10% of the distance.
constexpr float kBack = 1.70158f;
// Each half of the in-out curve covers half the distance, so it needs a larger factor to reach
// about the same 10%.
constexpr float kBackInOut = kBack * 1.525f;  // 2.5949094

// Elastic: period 0.3 with a quarter-period phase shift, amplitude = the distance.
constexpr float kElasticPeriod = 0.3f;
// A quarter period puts the sine at -1 when its argument is 0. That makes easeOutElastic begin at
// start (-d + d) and lets the halves of easeInOutElastic meet in the middle.
constexpr float kElasticShift = kElasticPeriod / 4;

constexpr const char* kInvalidEaseType = "MoveObject::ValueTo() Invalid EaseType!!";

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The scaled delta of the frame being run.
float frameDelta() {
  // Without a current engine the delta is 0, so a running tween's progress stands still.
  eng::Engine* e = eng::Engine::current();
  return e ? e->time().deltaTime : 0.0f;
}

}  // namespace

// Tasks already started stay on their old host; later AsyncValueTo calls use this object.
void MoveObject::onCreate() { m_Instance = this; }

// ---- curves ----

float MoveObject::easeInQuad(float start, float end, float value) {
  const float d = end - start;
  return d * value * value + start;
}

float MoveObject::easeOutQuad(float start, float end, float value) {
  const float d = end - start;
  // From 0 to 10 at progress 0.5 this is -10 * 0.5 * -1.5 = 7.5.
  return -d * value * (value - 2) + start;
}

float MoveObject::easeInOutQuad(float start, float end, float value) {
  const float d = end - start;
  // q runs from 0 to 2, so each half of the tween gets a full unit and covers half the distance.
  // The other in-out curves built on q use the same scaling.
  float q = value / 0.5f;
  if (q < 1) return d * 0.5f * q * q + start;
  q -= 1;
  return -d * 0.5f * (q * (q - 2) - 1) + start;
}

float MoveObject::easeInCubic(float start, float end, float value) {
  const float d = end - start;
  return d * value * value * value + start;
}

float MoveObject::easeOutCubic(float start, float end, float value) {
  const float d = end - start;
  const float r = value - 1;
  // r runs from -1 to 0 and so does its cube; adding 1 turns that into 0 to 1. From 0 to 10 at
  // progress 0.5: 10 * (1 - 0.125) = 8.75.
  return d * (r * r * r + 1) + start;
}

float MoveObject::easeInOutCubic(float start, float end, float value) {
  const float d = end - start;
  float q = value / 0.5f;
  if (q < 1) return d * 0.5f * q * q * q + start;
  // The second half shifts q to run from -1 to 0. At q = 1 both branches give half the distance,
  // so the curve has no jump there.
  q -= 2;
  return d * 0.5f * (q * q * q + 2) + start;
}

float MoveObject::easeInQuart(float start, float end, float value) {
  const float d = end - start;
  return d * value * value * value * value + start;
}

float MoveObject::easeOutQuart(float start, float end, float value) {
  const float d = end - start;
  const float r = value - 1;
  // An even power loses the sign of r, so the term falls from 1 to 0 and the whole expression is
  // negated, unlike in the cubic and quintic forms.
  return -d * (r * r * r * r - 1) + start;
}

float MoveObject::easeInOutQuart(float start, float end, float value) {
  const float d = end - start;
  float q = value / 0.5f;
  if (q < 1) return d * 0.5f * q * q * q * q + start;
  q -= 2;
  return -d * 0.5f * (q * q * q * q - 2) + start;
}

float MoveObject::easeInQuint(float start, float end, float value) {
  const float d = end - start;
  return d * value * value * value * value * value + start;
}

float MoveObject::easeOutQuint(float start, float end, float value) {
  const float d = end - start;
  const float r = value - 1;
  return d * (r * r * r * r * r + 1) + start;
}

float MoveObject::easeInOutQuint(float start, float end, float value) {
  const float d = end - start;
  float q = value / 0.5f;
  if (q < 1) return d * 0.5f * q * q * q * q * q + start;
  q -= 2;
  return d * 0.5f * (q * q * q * q * q + 2) + start;
}

float MoveObject::easeInSine(float start, float end, float value) {
  const float d = end - start;
  // The cosine falls from 1 to 0, so -d and d cancel at the start and d alone is left at the end.
  return -d * std::cos(value * kHalfPi) + d + start;
}

float MoveObject::easeOutSine(float start, float end, float value) {
  const float d = end - start;
  return d * std::sin(value * kHalfPi) + start;
}

float MoveObject::easeInOutSine(float start, float end, float value) {
  const float d = end - start;
  return -d * 0.5f * (std::cos(kPi * value) - 1) + start;
}

float MoveObject::easeInExpo(float start, float end, float value) {
  const float d = end - start;
  // At progress 0 the factor is 2^-10, so the curve starts d/1024 away from start: 0 to 1024
  // begins at 1.
  return d * std::exp2(10 * (value - 1)) + start;
}

float MoveObject::easeOutExpo(float start, float end, float value) {
  const float d = end - start;
  // At progress 1 this is still d/1024 short of the end. ValueTo's closing update with the exact
  // target removes that gap.
  return d * (1 - std::exp2(-10 * value)) + start;
}

float MoveObject::easeInOutExpo(float start, float end, float value) {
  const float d = end - start;
  float q = value / 0.5f;
  if (q < 1) return d * 0.5f * std::exp2(10 * (q - 1)) + start;
  q -= 1;
  return d * 0.5f * (2 - std::exp2(-10 * q)) + start;
}

float MoveObject::easeInCirc(float start, float end, float value) {
  const float d = end - start;
  return -d * (std::sqrt(1 - value * value) - 1) + start;
}

float MoveObject::easeOutCirc(float start, float end, float value) {
  const float d = end - start;
  const float r = value - 1;
  // From 0 to 10 at progress 0.4, r is -0.6 and the root is 0.8, which gives 8.
  return d * std::sqrt(1 - r * r) + start;
}

float MoveObject::easeInOutCirc(float start, float end, float value) {
  const float d = end - start;
  float q = value / 0.5f;
  if (q < 1) return -d * 0.5f * (std::sqrt(1 - q * q) - 1) + start;
  q -= 2;
  return d * 0.5f * (std::sqrt(1 - q * q) + 1) + start;
}

float MoveObject::linear(float start, float end, float value) { return start + (end - start) * clamp01(value); }

float MoveObject::spring(float start, float end, float value) {
  const float c = clamp01(value);
  // The sine term is 0 at c = 0 and the power term is 0 at c = 1, so both ends are exact. The
  // clamp also keeps 1 - c from going negative, where a power of 2.2 would be NaN.
  const float k = (std::sin(c * kPi * (0.2f + 2.5f * c * c * c)) * std::pow(1 - c, 2.2f) + c) * (1 + 1.2f * (1 - c));
  return start + (end - start) * k;
}

float MoveObject::easeInBounce(float start, float end, float value) {
  const float d = end - start;
  // The out curve played backwards and upside down. From 0 to 10 at progress 0.5 the out curve
  // gives 7.65625, so this gives 2.34375.
  return d - easeOutBounce(0, d, 1 - value) + start;
}

float MoveObject::easeOutBounce(float start, float end, float value) {
  const float d = end - start;
  float b;
  // Four parabolas that meet at the full distance. 7.5625 is 2.75 squared, so the first reaches 1
  // at progress 1/2.75. The later ones dip to 0.75, 0.9375 and 0.984375 at their centres and
  // return to 1 at their edges. The offsets and limits belong together: changing one alone makes
  // the curve jump.
  if (value < 1 / 2.75f) {
    b = 7.5625f * value * value;
  } else if (value < 2 / 2.75f) {
    const float r = value - 1.5f / 2.75f;
    b = 7.5625f * r * r + 0.75f;
  } else if (double(value) < 2.5 / 2.75) {
    // Compared in double, as the tuned curve always was. The float quotient 2.5f/2.75f rounds up, so every float
    // takes the same branch either way.
    const float r = value - 2.25f / 2.75f;
    b = 7.5625f * r * r + 0.9375f;
  } else {
    const float r = value - 2.625f / 2.75f;
    b = 7.5625f * r * r + 0.984375f;
  }
  return b * d + start;
}

float MoveObject::easeInOutBounce(float start, float end, float value) {
  const float d = end - start;
  // Each half plays a whole bounce at double speed over half the distance. From 0 to 10 at
  // progress 0.25: (10 - 7.65625) * 0.5 = 1.171875.
  if (value < 0.5f) return (d - easeOutBounce(0, d, 1 - value * 2)) * 0.5f + start;
  return easeOutBounce(0, d, value * 2 - 1) * 0.5f + d * 0.5f + start;
}

float MoveObject::easeInBack(float start, float end, float value) {
  const float d = end - start;
  // Negative until progress is about 0.63, with the lowest point near 0.42. From 0 to 10 it dips
  // to about -1, so a callback must cope with values outside the range from start to end.
  return d * value * value * ((kBack + 1) * value - kBack) + start;
}

float MoveObject::easeOutBack(float start, float end, float value) {
  const float d = end - start;
  const float r = value - 1;
  // Mirrors easeInBack: from 0 to 10 it rises to about 11 near progress 0.58 before settling.
  return d * (r * r * ((kBack + 1) * r + kBack) + 1) + start;
}

float MoveObject::easeInOutBack(float start, float end, float value) {
  const float d = end - start;
  float q = value / 0.5f;
  if (q < 1) return d * 0.5f * q * q * ((kBackInOut + 1) * q - kBackInOut) + start;
  q -= 2;
  return d * 0.5f * (q * q * ((kBackInOut + 1) * q + kBackInOut) + 2) + start;
}

float MoveObject::easeInElastic(float start, float end, float value) {
  const float d = end - start;
  // The formula alone would miss start by d/2048 at progress 0, so the ends are returned directly.
  if (value == 0) return start;
  if (value == 1) return start + d;
  const float r = value - 1;
  return -(d * std::exp2(10 * r) * std::sin((r - kElasticShift) * kTwoPi / kElasticPeriod)) + start;
}

float MoveObject::easeOutElastic(float start, float end, float value) {
  const float d = end - start;
  if (value == 0) return start;
  if (value == 1) return start + d;
  // The wave decays around the end value. From 0 to 10 at progress 0.15 the sine is 1 and the
  // factor is 2^-1.5, so the value overshoots to about 13.5.
  return d * std::exp2(-10 * value) * std::sin((value - kElasticShift) * kTwoPi / kElasticPeriod) + d + start;
}

float MoveObject::easeInOutElastic(float start, float end, float value) {
  const float d = end - start;
  if (value == 0) return start;
  float q = value / 0.5f;
  if (q == 2) return start + d;
  const bool firstHalf = q < 1;
  // q now runs from -1 to 1 with the middle at 0. There the wave is -1 and both branches give half
  // the distance.
  q -= 1;
  const float wave = std::sin((q - kElasticShift) * kTwoPi / kElasticPeriod);
  if (firstHalf) return -0.5f * (d * std::exp2(10 * q) * wave) + start;
  return d * std::exp2(-10 * q) * wave * 0.5f + d + start;
}

MoveObject::EasingFunction MoveObject::GetEasingFunction(EaseType easeType) {
  // There is no default case, so a compiler that checks enum switches can report a new EaseType
  // left out here.
  switch (easeType) {
    case EaseType::easeInQuad: return &easeInQuad;
    case EaseType::easeOutQuad: return &easeOutQuad;
    case EaseType::easeInOutQuad: return &easeInOutQuad;
    case EaseType::easeInCubic: return &easeInCubic;
    case EaseType::easeOutCubic: return &easeOutCubic;
    case EaseType::easeInOutCubic: return &easeInOutCubic;
    case EaseType::easeInQuart: return &easeInQuart;
    case EaseType::easeOutQuart: return &easeOutQuart;
    case EaseType::easeInOutQuart: return &easeInOutQuart;
    case EaseType::easeInQuint: return &easeInQuint;
    case EaseType::easeOutQuint: return &easeOutQuint;
    case EaseType::easeInOutQuint: return &easeInOutQuint;
    case EaseType::easeInSine: return &easeInSine;
    case EaseType::easeOutSine: return &easeOutSine;
    case EaseType::easeInOutSine: return &easeInOutSine;
    case EaseType::easeInExpo: return &easeInExpo;
    case EaseType::easeOutExpo: return &easeOutExpo;
    case EaseType::easeInOutExpo: return &easeInOutExpo;
    case EaseType::easeInCirc: return &easeInCirc;
    case EaseType::easeOutCirc: return &easeOutCirc;
    case EaseType::easeInOutCirc: return &easeInOutCirc;
    case EaseType::linear: return &linear;
    case EaseType::spring: return &spring;
    case EaseType::easeInBounce: return &easeInBounce;
    case EaseType::easeOutBounce: return &easeOutBounce;
    case EaseType::easeInOutBounce: return &easeInOutBounce;
    case EaseType::easeInBack: return &easeInBack;
    case EaseType::easeOutBack: return &easeOutBack;
    case EaseType::easeInOutBack: return &easeInOutBack;
    case EaseType::easeInElastic: return &easeInElastic;
    case EaseType::easeOutElastic: return &easeOutElastic;
    case EaseType::easeInOutElastic: return &easeInOutElastic;
    case EaseType::punch: return nullptr;
  }
  return nullptr;  // an integer outside the enumeration
}

// ---- tweens ----

eng::Task MoveObject::ValueTo(float from, float to, float time, FloatCallback onUpdate, EaseType easeType,
                              CompleteCallback onComplete) {
  const EasingFunction ease = GetEasingFunction(easeType);
  // An ease without a curve ends the tween with neither onUpdate nor onComplete called.
  if (!ease) {
    eng::log::error(kInvalidEaseType);
    co_return;
  }
  if (!onUpdate) onUpdate = [](float) {};
  if (time > 0) {
    float runningTime = 0;
    float progress = 0;
    // The first value goes out in the starting frame; the curve's last value may be at a progress a little
    // above 1, and the exact end value follows one frame later.
    do {
      // With time 1 and a delta of 0.4 the curve is evaluated at 0, 0.4, 0.8 and 1.2, and the
      // fifth frame delivers the target.
      progress = runningTime / time;
      onUpdate(ease(from, to, progress));
      runningTime += frameDelta();
      co_await eng::NextFrame{};
    } while (progress < 1);
  }
  onUpdate(to);
  if (onComplete) onComplete();
}

eng::Task MoveObject::ValueTo(eng::Vec3 from, eng::Vec3 to, float time, VectorCallback onUpdate, EaseType easeType,
                              CompleteCallback onComplete) {
  const EasingFunction ease = GetEasingFunction(easeType);
  if (!ease) {
    eng::log::error(kInvalidEaseType);
    co_return;
  }
  if (!onUpdate) onUpdate = [](eng::Vec3) {};
  if (time > 0) {
    float runningTime = 0;
    float progress = 0;
    // Unlike the float form, the curve is never evaluated at a progress of 1 or more.
    while (progress < 1) {
      // With time 1 and a delta of 0.4 the curve is evaluated at 0, 0.4 and 0.8, and the fourth
      // frame delivers the target, one frame sooner than the float form.
      const eng::Vec3 current{ease(from.x, to.x, progress), ease(from.y, to.y, progress), ease(from.z, to.z, progress)};
      onUpdate(current);
      runningTime += frameDelta();
      progress = runningTime / time;
      co_await eng::NextFrame{};
    }
  }
  onUpdate(to);
  if (onComplete) onComplete();
}

void MoveObject::AsyncValueTo(float from, float to, float time, FloatCallback onUpdate, EaseType easeType,
                              CompleteCallback onComplete) {
  MoveObject* host = m_Instance.get();
  if (!host) {
    eng::log::error("MoveObject::AsyncValueTo() no MoveObject to run the tween on");
    return;
  }
  // The task ends with the host and not with the caller, so whatever the callbacks capture must
  // stay valid until the tween is over.
  host->startTask(ValueTo(from, to, time, std::move(onUpdate), easeType, std::move(onComplete)));
}

void MoveObject::AsyncValueTo(eng::Vec3 from, eng::Vec3 to, float time, VectorCallback onUpdate, EaseType easeType,
                              CompleteCallback onComplete) {
  MoveObject* host = m_Instance.get();
  if (!host) {
    eng::log::error("MoveObject::AsyncValueTo() no MoveObject to run the tween on");
    return;
  }
  host->startTask(ValueTo(from, to, time, std::move(onUpdate), easeType, std::move(onComplete)));
}

// ---- constant acceleration ----

eng::Task MoveObject::AcceleratedMotion(eng::Vec3 from, eng::Vec3 v, eng::Vec3 a, float t, VectorCallback onUpdate) {
  // Without a callback the task ends at once and doesn't wait for t.
  if (!onUpdate) co_return;
  float elapsed = 0;
  while (elapsed < t) {
    // Computed from the total elapsed time instead of summing steps, so the path doesn't depend on
    // the frame rate. From 0 with v = 10 and a = -10, the position at 0.5 is 5 - 1.25 = 3.75.
    onUpdate(from + v * elapsed + a * elapsed * elapsed / 2);
    elapsed += frameDelta();
    co_await eng::NextFrame{};
  }
  onUpdate(from + v * t + a * t * t / 2);
}

// Solves s = v*t + a*t*t/2 for a, so t must not be 0. With s = 5, v = 10 and t = 1 it gives 10 -
// 20 = -10.
eng::Vec3 MoveObject::CalcAcceleration(eng::Vec3 s, eng::Vec3 v, float t) { return s * 2 / (t * t) - v * 2 / t; }

// Solves the same equation for v: s = 5, a = -10 and t = 1 give back 10.
eng::Vec3 MoveObject::CalcSpeed(eng::Vec3 s, eng::Vec3 a, float t) { return s / t - a * t / 2; }

}  // namespace game
