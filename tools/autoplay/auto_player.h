#pragma once
// The autoplay bot as a pointer source: each frame it looks at the game through FieldView, lets the Planner
// decide, and turns the decision into a pointer sample in screen pixels of the main camera.
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "tools/autoplay/planner.h"

namespace autoplay {

class AutoPlayer final : public eng::PointerSource {
 public:
  explicit AutoPlayer(eng::Engine& e, PlannerTuning t = {});
  eng::PointerSample sample(long long frame) override;

  const Planner& planner() const { return planner_; }
  const FieldReader& reader() const { return reader_; }

 private:
  eng::Engine& e_;
  Planner planner_;
  FieldReader reader_;
  eng::PointerSample last_;
};

}  // namespace autoplay
