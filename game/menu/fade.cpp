/*
 * Fades the overlay sprite: FadeStart sets direction and delay and launches Move, which steps the
 * alpha and ends by setting the shared m_FadeState to NOT_FADE.
 */
#include "game/menu/fade.h"

#include "engine/render/sprite_renderer.h"

namespace game {

eng::SpriteRenderer* Fade::image() const { return getComponent<eng::SpriteRenderer>(); }

void Fade::FadeStart(FadeState state, bool is_alpha_reset) {
  m_FadeState = state;
  if (is_alpha_reset) {
    m_Interval = state == FadeState::FADE_IN ? 0.2f : 0.f;
    if (eng::SpriteRenderer* r = image()) r->color.a = state == FadeState::FADE_IN ? 1.f : 0.f;
  }
  startTask(Move());
}

eng::Task Fade::Move() {
  for (;;) {
    if (m_FadeState == FadeState::NOT_FADE) {
      co_await eng::WaitSeconds{0.1};
      co_return;
    }
    // A counter of 0.2 loses 0.016 per pass, which gives twelve waits of 0.1 s before the alpha
    // moves.
    m_Interval -= 0.016f;
    if (m_Interval >= 0) {
      co_await eng::WaitSeconds{0.1};
      continue;
    }
    eng::SpriteRenderer* r = image();
    float a = r ? r->color.a : 0.f;
    // A fade time of 0 or below completes in one step.
    const float step = m_FadeTime > 0 ? 1.f / (m_FadeTime / 0.016f) : 1.f;
    // At 0.5 s the step is 0.032, 32 steps for a full fade.
    a += m_FadeState == FadeState::FADE_OUT ? step : -step;
    if (a >= 1) {
      a = 1;
      m_FadeState = FadeState::NOT_FADE;
    } else if (a <= 0) {
      a = 0;
      m_FadeState = FadeState::NOT_FADE;
    }
    if (r) r->color.a = a;
    co_await eng::WaitSeconds{0.016};
  }
}

}  // namespace game
