#pragma once
// The autoplay bot as a pointer source: each frame it looks at the game through FieldView, lets the Planner
// decide, and turns the decision into a pointer sample in screen pixels of the main camera. After a game over it
// takes the continue offer the way a player who wants to go on would: coins when it has enough, else the video.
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
  // A tap on the continue offer, if one is due now; false while there is nothing to tap.
  bool offerTap(const FieldView& v, eng::PointerSample& out);
  // A tap that closes a tutorial hint holding the game still, once the hint takes taps; false otherwise.
  bool hintTap(const FieldView& v, eng::PointerSample& out);

  eng::PointerSample last_;
  long long offerSeen_ = -1;  // first frame the offer was seen open
  long long tapUntil_ = -1;   // the finger is down on a button until this frame
  long long nextTap_ = -1;    // no new tap before this frame
  eng::Vec2 tapAt_{};
};

}  // namespace autoplay
