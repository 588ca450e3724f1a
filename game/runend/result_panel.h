#pragma once
// The end-of-run panel shown when a run ends without a continue: the booked score and the high score. The full
// result screen (daily gift, video, stage record, share) replaces it with its own controller.
#include "engine/core/engine.h"

namespace game {

class ResultPanel : public eng::Component {
 public:
  ENG_CLONEABLE(ResultPanel)
  void onStart() override;
};

}  // namespace game
