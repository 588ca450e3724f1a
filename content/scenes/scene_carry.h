#pragma once
// A reload of the game scene (PLAY AGAIN, NO on the restart prompt, a stage chosen on the map), and the way to
// the credits and back through the splash, replace every object from one frame to the next. So that the change
// is seen rather than cut, the old scene's last picture is carried over:
// the new scene starts under it, and it fades away on real time. Look only: the reload happens in the frame it
// always did, and nothing is carried when the old scene's last frame was not drawn (a headless run draws only the
// frames before a screenshot).
#include "engine/core/object.h"

namespace content {

// Notes, late in each frame of the game scene, whether a scene load is pending and this frame is being drawn.
class SceneCarryWatch : public eng::Component {
 public:
  ENG_CLONEABLE(SceneCarryWatch)
  static inline long long carriedFrame = -1;  // the frame whose picture the next game scene may carry
  void lateUpdate() override;
};

// The carried picture over the whole screen, fading out; removed when it is gone.
class SceneCarryFade : public eng::Component {
 public:
  ENG_CLONEABLE(SceneCarryFade)
  static constexpr const char* kTexture = "runtime/SceneCarry";
  float duration = 0.35f;  // seconds of real time
  void lateUpdate() override;

 private:
  float t_ = 0;
};

// The watch, and the carried picture when the scene being built replaces a scene with a watch whose last frame
// was drawn. Built last, so the picture lies over everything of the new scene.
void buildSceneCarry(eng::Engine& e);

}  // namespace content
