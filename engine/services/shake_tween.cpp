#include "engine/services/shake_tween.h"

#include <cstdint>

#include "engine/core/engine.h"

namespace eng {

namespace {
// Stateless jitter: a hash of the step number onto [-1, 1].
float jitter(std::uint32_t n) {
  std::uint32_t x = n * 0x9e3779b9u + 0x7f4a7c15u;
  x ^= x >> 16;
  x *= 0x85ebca6bu;
  x ^= x >> 13;
  x *= 0xc2b2ae35u;
  x ^= x >> 16;
  return float(x >> 8) / float((1u << 24) - 1) * 2.f - 1.f;
}
}  // namespace

ShakeTween* ShakeTween::shakePosition(GameObject& o, Vec2 amount, float seconds, bool realTime) {
  if (!(seconds > 0)) return nullptr;
  ShakeTween* t = o.getComponent<ShakeTween>();
  if (!t) {
    t = o.addComponent<ShakeTween>();
    t->rest_ = o.localPosition().xy();
    t->written_ = o.localPosition();
  }
  t->begin(amount, seconds, realTime);
  return t;
}

void ShakeTween::stop(GameObject& o) {
  for (ShakeTween* t : o.getComponents<ShakeTween>()) t->end();
}

bool ShakeTween::isShaking(const GameObject& o) { return o.getComponent<ShakeTween>() != nullptr; }

void ShakeTween::begin(Vec2 a, float seconds, bool real) {
  amount = a;
  duration = seconds;
  realTime = real;
  elapsed_ = 0;
  step_ = 0;
  // The first offset shows in this very frame, not one frame late.
  apply({amount.x * jitter(0), amount.y * jitter(1)});
}

void ShakeTween::update() {
  const Time& t = engine().time();
  elapsed_ += realTime ? t.unscaledDeltaTime : t.deltaTime;
  if (elapsed_ + 1e-5f >= duration) {  // a whole number of frames must not lose one to rounding
    end();
    return;
  }
  if ((realTime ? t.unscaledDeltaTime : t.deltaTime) <= 0) return;  // frozen with the game
  ++step_;
  const float fade = 1.f - elapsed_ / duration;
  apply({amount.x * fade * jitter(2 * step_), amount.y * fade * jitter(2 * step_ + 1)});
}

void ShakeTween::apply(Vec2 off) {
  GameObject& o = gameObject();
  const Vec3 cur = o.localPosition();
  if (!(cur.xy() == written_.xy())) rest_ = cur.xy();  // moved by someone else: that is where it now rests
  offset_ = off;
  written_ = {rest_.x + off.x, rest_.y + off.y, cur.z};
  o.setLocalPosition(written_);
}

void ShakeTween::end() {
  if (isDestroying()) return;
  GameObject& o = gameObject();
  const Vec3 cur = o.localPosition();
  if (cur.xy() == written_.xy()) o.setLocalPosition({rest_.x, rest_.y, cur.z});
  offset_ = {};
  engine().destroy(this);
}

}  // namespace eng
