#pragma once
// Shakes an object's local position around where it stands, then puts it back.
//
// The shake is an offset on top of the rest position. If something else moves the object meanwhile (a camera
// that resumes following), that new position becomes the rest position, so the shake never drags the object
// back to a stale place. The jitter is a fixed pseudo-random pattern (not the game's random source), fading
// out linearly; the same call always gives the same motion.
#include "engine/core/object.h"

namespace eng {

class ShakeTween final : public Component {
 public:
  ENG_CLONEABLE(ShakeTween)

  // Shakes o by up to amount.x / amount.y (world units, local axes) for `seconds` of game time, or of real
  // time when realTime is set. A shake already running on o is restarted with the new values and keeps its
  // rest position. Nothing starts for a non-positive time; returns the running tween (or nullptr).
  static ShakeTween* shakePosition(GameObject& o, Vec2 amount, float seconds, bool realTime = false);
  // Ends the shake on o now, back at rest. Nothing happens when none runs.
  static void stop(GameObject& o);
  static bool isShaking(const GameObject& o);

  Vec2 amount{};
  float duration = 0;
  bool realTime = false;
  float elapsed() const { return elapsed_; }
  Vec2 offset() const { return offset_; }
  Vec2 restPosition() const { return rest_; }

  void update() override;

 private:
  void begin(Vec2 amount, float seconds, bool realTime);
  void apply(Vec2 offset);
  void end();
  float elapsed_ = 0;
  unsigned step_ = 0;
  Vec2 rest_{};
  Vec2 offset_{};
  Vec3 written_{};  // what we last set, to spot moves by others
};

}  // namespace eng
