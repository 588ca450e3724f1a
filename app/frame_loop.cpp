/*
 * Turns elapsed real time into whole engine steps, with the draw choice made before each and the
 * hook called after.
 */
#include "app/frame_loop.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace app {

int FrameLoop::iterate(double elapsedSeconds) {
  pending_ += elapsedSeconds;
  if (pending_ > kMaxCatchUpSteps * eng::kFrameStep) pending_ = kMaxCatchUpSteps * eng::kFrameStep;
  // Counting first tells the loop which step is last; steps left after stop() are dropped.
  int steps = 0;
  while (pending_ >= eng::kFrameStep) ++steps, pending_ -= eng::kFrameStep;
  int ran = 0;
  for (; ran < steps && running_; ++ran) {
    const bool draw = !drawStep || drawStep(e_.time().frameCount + 1, ran + 1 == steps);
    if (renderer_) renderer_->setAutoRender(draw);
    e_.frame();
    if (afterStep) afterStep();
  }
  return ran;
}

}  // namespace app
