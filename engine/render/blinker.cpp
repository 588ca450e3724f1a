/*
 * Flips the renderers' visible flags by the parity of the time elapsed since blink(), until the
 * duration runs out or stop() shows them again.
 */
#include "engine/render/blinker.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render_component.h"

namespace eng {

void Blinker::blink(float duration, float iv) {
  if (iv > 0) interval = iv;
  blinking_ = true;
  elapsed_ = 0;
  duration_ = duration;
  apply(false);  // the first half period is hidden, so the hit shows at once
}

void Blinker::stop() {
  // When idle, flags the game set itself stay untouched, even when onDisable calls this.
  if (!blinking_ && shown_) return;
  blinking_ = false;
  apply(true);
}

void Blinker::apply(bool on) {
  shown_ = on;
  for (auto* r : gameObject().getComponentsInChildren<RenderComponent>(true)) r->visible = on;
}

void Blinker::update() {
  if (!blinking_) return;
  elapsed_ += useUnscaledTime ? engine().time().unscaledDeltaTime : engine().time().deltaTime;
  if (duration_ >= 0 && elapsed_ >= duration_) {
    stop();
    return;
  }
  const float iv = interval > 1e-4f ? interval : 1e-4f;
  // Odd half periods are shown: with iv 0.1, 0.05 s gives 0 (hidden) and 0.15 s gives 1 (shown).
  const bool on = int(std::floor(elapsed_ / iv)) % 2 == 1;
  if (on != shown_) apply(on);
}

}  // namespace eng
