#pragma once
// The result screen's start button: a tap reloads the game scene for a fresh run, unless the result routed it
// through the stage map (ResultController::RouteStartButton). It ignores taps for a moment after it appears, so a
// finger still on the screen from the last swing cannot skip the result.
#include "engine/core/engine.h"
#include "engine/physics/picking.h"

namespace game {

class ResultRetryButton : public eng::Component {
 public:
  ENG_CLONEABLE(ResultRetryButton)
  float mGuardTime = 0.6f;  // seconds of real time before a tap counts
  int mSceneIndex = 0;
  bool mFreshRun = true;  // false while the start goes through the stage map instead

  void onStart() override;
  void onPointerDown(const eng::PointerEvent&) override;
  bool IsReady() const;

 private:
  double mShownAt = 0;
  bool mPressed = false;
};

}  // namespace game
