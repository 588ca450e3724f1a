#pragma once
// Makes the renderers of its object and children blink: hidden and shown in turn every `interval` seconds for
// a while (the character after a hit). Uses each renderer's `visible` flag, so enabling stays the game's own.
#include "engine/core/object.h"

namespace eng {

class Blinker : public Component {
 public:
  ENG_CLONEABLE(Blinker)

  float interval = 0.1f;  // seconds per half period (hidden, then shown)
  bool useUnscaledTime = false;

  // Starts (or restarts) blinking for `duration` seconds; a negative duration blinks until stop().
  void blink(float duration, float interval = -1);
  void stop();  // shows the renderers again
  bool isBlinking() const { return blinking_; }
  // Whether the renderers are shown right now.
  bool shown() const { return shown_; }

  void update() override;
  void onDisable() override { stop(); }

 private:
  void apply(bool shown);
  bool blinking_ = false;
  bool shown_ = true;
  float elapsed_ = 0;
  float duration_ = 0;
};

}  // namespace eng
