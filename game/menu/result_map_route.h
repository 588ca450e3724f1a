#pragma once
// On the result screen's start button: when the result routes the start through the stage map (new stages to
// show), the tap becomes the menu navigation's, which opens a copy of the map over the result.
#include "engine/core/object.h"

namespace game {

class ResultMapRoute : public eng::Component {
 public:
  ENG_CLONEABLE(ResultMapRoute)
  eng::Ref<eng::GameObject> mStageMap;  // the map's template
  // Late in the frame: the result decides the route in its first frame and again when its options close.
  void lateUpdate() override;
};

}  // namespace game
