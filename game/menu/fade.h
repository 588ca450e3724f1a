#pragma once
// The full-screen fade overlay: a UI image whose alpha rises to 1 (FADE_OUT) or falls to 0 (FADE_IN) in steps
// of 0.016 s of game time.
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class Fade : public MySingletonObjectBase<Fade> {
 public:
  enum class FadeState { NOT_FADE = 0, FADE_OUT = 1, FADE_IN = 2 };
  FadeState m_FadeState = FadeState::NOT_FADE;
  float m_FadeTime = 0.5f;  // seconds for a full fade
  float m_Interval = 0;     // delay counter before the alpha starts to change

  bool IsFade() const { return m_FadeState != FadeState::NOT_FADE; }
  // With is_alpha_reset the overlay starts from its end opposite to the fade (opaque for FADE_IN) and a FADE_IN
  // holds for 0.2 s of counter first.
  void FadeStart(FadeState state, bool is_alpha_reset);
  eng::Task Move();

 private:
  eng::SpriteRenderer* image() const;
};

}  // namespace game
