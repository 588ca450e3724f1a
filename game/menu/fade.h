#pragma once
// The full-screen fade overlay. The menu issue fills in the fade itself; the input needs only IsFade().
#include "game/core/object_base.h"

namespace game {

class Fade : public MySingletonObjectBase<Fade> {
 public:
  enum class FadeState { NOT_FADE = 0, FADE_OUT = 1, FADE_IN = 2 };
  FadeState m_FadeState = FadeState::NOT_FADE;
  bool IsFade() const { return m_FadeState != FadeState::NOT_FADE; }
};

}  // namespace game
