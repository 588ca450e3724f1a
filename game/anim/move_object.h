#pragma once
// The game's tween library: the easing curves, float and vector tweens that call back once per frame with the
// eased value, and constant-acceleration motion.
//
// A tween returned by ValueTo/AcceleratedMotion is started by the caller as a task of its own component, so it
// stops with that object. AsyncValueTo hosts the task on the registered MoveObject instead.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

namespace game {

class MoveObject : public eng::Component {
 public:
  ENG_CLONEABLE(MoveObject)

  // Stored as integers in the animator's step records: the values are fixed.
  enum class EaseType : int {
    easeInQuad = 0,
    easeOutQuad = 1,
    easeInOutQuad = 2,
    easeInCubic = 3,
    easeOutCubic = 4,
    easeInOutCubic = 5,
    easeInQuart = 6,
    easeOutQuart = 7,
    easeInOutQuart = 8,
    easeInQuint = 9,
    easeOutQuint = 10,
    easeInOutQuint = 11,
    easeInSine = 12,
    easeOutSine = 13,
    easeInOutSine = 14,
    easeInExpo = 15,
    easeOutExpo = 16,
    easeInOutExpo = 17,
    easeInCirc = 18,
    easeOutCirc = 19,
    easeInOutCirc = 20,
    linear = 21,
    spring = 22,
    easeInBounce = 23,
    easeOutBounce = 24,
    easeInOutBounce = 25,
    easeInBack = 26,
    easeOutBack = 27,
    easeInOutBack = 28,
    easeInElastic = 29,
    easeOutElastic = 30,
    easeInOutElastic = 31,
    punch = 32,  // has no (start, end, value) curve: a tween with it logs an error and ends
  };
  static constexpr int kEaseTypeCount = 33;
  static constexpr EaseType DEFAULT_EASE_TYPE = EaseType::easeOutExpo;

  // start + (end - start) * curve(value); value is the progress, 0 at the start and 1 at the end, used
  // unclamped unless the curve says otherwise.
  using EasingFunction = float (*)(float start, float end, float value);

  using FloatCallback = std::function<void(float)>;
  using VectorCallback = std::function<void(eng::Vec3)>;
  using CompleteCallback = std::function<void()>;

  // The host of AsyncValueTo's tasks: the most recently created MoveObject. Reads empty once it is destroyed.
  static inline eng::Ref<MoveObject> m_Instance;

  void onCreate() override;

  // Float tween. Calls onUpdate in the frame it starts (progress 0) and once per frame after that, the last
  // curve value at a progress of 1 or a little above, then onUpdate(to) one frame later, then onComplete.
  // Progress advances by the scaled frame delta. A time of 0 or below delivers `to` at once.
  static eng::Task ValueTo(float from, float to, float time, FloatCallback onUpdate,
                           EaseType easeType = DEFAULT_EASE_TYPE, CompleteCallback onComplete = {});
  // Vector tween, each component eased on its own. The curve is only evaluated below a progress of 1: the
  // first frame whose progress reaches 1 delivers `to` exactly.
  static eng::Task ValueTo(eng::Vec3 from, eng::Vec3 to, float time, VectorCallback onUpdate,
                           EaseType easeType = DEFAULT_EASE_TYPE, CompleteCallback onComplete = {});

  // Start the matching ValueTo as a task of m_Instance (logs an error and does nothing without one).
  static void AsyncValueTo(float from, float to, float time, FloatCallback onUpdate,
                           EaseType easeType = DEFAULT_EASE_TYPE, CompleteCallback onComplete = {});
  static void AsyncValueTo(eng::Vec3 from, eng::Vec3 to, float time, VectorCallback onUpdate,
                           EaseType easeType = DEFAULT_EASE_TYPE, CompleteCallback onComplete = {});

  // Position from + v*e + a*e*e/2 once per frame while the elapsed scaled time e is below t, then the
  // position at exactly t.
  static eng::Task AcceleratedMotion(eng::Vec3 from, eng::Vec3 v, eng::Vec3 a, float t, VectorCallback onUpdate);
  // The constant acceleration that covers s in time t starting at velocity v: 2s/t^2 - 2v/t.
  static eng::Vec3 CalcAcceleration(eng::Vec3 s, eng::Vec3 v, float t);
  // The start velocity that covers s in time t under the constant acceleration a: s/t - a*t/2.
  static eng::Vec3 CalcSpeed(eng::Vec3 s, eng::Vec3 a, float t);

  // The curves, named after their EaseType members. Single-precision arithmetic throughout.
  static float easeInQuad(float start, float end, float value);
  static float easeOutQuad(float start, float end, float value);
  static float easeInOutQuad(float start, float end, float value);
  static float easeInCubic(float start, float end, float value);
  static float easeOutCubic(float start, float end, float value);
  static float easeInOutCubic(float start, float end, float value);
  static float easeInQuart(float start, float end, float value);
  static float easeOutQuart(float start, float end, float value);
  static float easeInOutQuart(float start, float end, float value);
  static float easeInQuint(float start, float end, float value);
  static float easeOutQuint(float start, float end, float value);
  static float easeInOutQuint(float start, float end, float value);
  static float easeInSine(float start, float end, float value);
  static float easeOutSine(float start, float end, float value);
  static float easeInOutSine(float start, float end, float value);
  static float easeInExpo(float start, float end, float value);
  static float easeOutExpo(float start, float end, float value);
  static float easeInOutExpo(float start, float end, float value);
  static float easeInCirc(float start, float end, float value);
  static float easeOutCirc(float start, float end, float value);
  static float easeInOutCirc(float start, float end, float value);
  static float linear(float start, float end, float value);  // progress clamped to [0, 1]
  static float spring(float start, float end, float value);  // progress clamped to [0, 1]
  static float easeInBounce(float start, float end, float value);
  static float easeOutBounce(float start, float end, float value);
  static float easeInOutBounce(float start, float end, float value);
  static float easeInBack(float start, float end, float value);
  static float easeOutBack(float start, float end, float value);
  static float easeInOutBack(float start, float end, float value);
  static float easeInElastic(float start, float end, float value);
  static float easeOutElastic(float start, float end, float value);
  static float easeInOutElastic(float start, float end, float value);

 private:
  // The curve named like the member, or nullptr for punch and for values outside the enumeration.
  static EasingFunction GetEasingFunction(EaseType easeType);
};

}  // namespace game
