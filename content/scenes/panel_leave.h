#pragma once
// Panels that leave instead of vanishing: when the object is switched off, a look-only copy of the pictures it
// showed shrinks a little and fades on real time, then goes. The object itself is off at once, so everything the
// rules read (active flags, buttons, touches) changes exactly when it did before.
#include <vector>

#include "engine/core/object.h"

namespace eng {
class SpriteRenderer;
}

namespace content {

class PanelLeave : public eng::Component {
 public:
  ENG_CLONEABLE(PanelLeave)
  float duration = 0.18f;
  float toScale = 0.9f;
  // Also leave when the object is destroyed (outside scene loads), for panels removed rather than switched off.
  bool whenDestroyed = false;
  // Seconds of the leave already seen when the panel is destroyed (its own leave animation played until then):
  // the copy goes on from there instead of starting the leave again.
  float playedWhenDestroyed = 0;

  // The copy now on screen, if the leave is still playing.
  eng::GameObject* leaving() const { return copy_.get(); }

  void onEnable() override;   // reopened: the old copy goes at once, the panel shows in full
  void onDisable() override;  // closed: the copy plays the leave

 private:
  void dropCopy();
  eng::Ref<eng::GameObject> copy_;
  long long copiedAt_ = -1;   // frame the copy was made
  long long enabledAt_ = -1;  // frame the panel came on; -1: it was on screen already
};

// Drives the copy: pictures only, no colliders or behaviours, scaled about the panel's centre.
class LeavingCopy : public eng::Component {
 public:
  ENG_CLONEABLE(LeavingCopy)
  float duration = 0.18f;
  float toScale = 0.9f;
  eng::Vec3 baseScale{1, 1, 1};
  struct Part {
    eng::Ref<eng::SpriteRenderer> r;
    float alpha = 1;
  };
  std::vector<Part> parts;

  void update() override;
  // Share of the leave played, 0 to 1.
  float progress() const;
  void skip(float seconds) { t_ += seconds; }

 private:
  float t_ = 0;
};

}  // namespace content
