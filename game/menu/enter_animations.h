#pragma once
// Starting the enter animations of a panel element, as the progression screens do for their marks and talks.
#include "engine/core/object.h"

namespace game {

// Restarts, from its first step, every enter animation in the subtree of `obj` (active ones only).
void RestartEnterAnimations(eng::GameObject& obj);
// Starts every enter animation in the subtree of `obj` where it stands.
void PlayEnterAnimations(eng::GameObject& obj);

// Keeps a panel copied during a frame out of that frame's picture. Its behaviours set it up (values, the enter
// animations' first look) only when they start, at the next frame; drawn before that it would show its template
// as built, whole. Shrinks the object to nothing now and gives it back its scale when it starts.
class HiddenUntilStarted : public eng::Component {
 public:
  ENG_CLONEABLE(HiddenUntilStarted)
  // Hides `obj` until the next frame's starts; an object already hidden (scale 0) is left to whoever hid it.
  static void Hide(eng::GameObject& obj);
  void onStart() override;

 private:
  eng::Vec3 scale_{1, 1, 1};
};

}  // namespace game
