#pragma once
// The start bar shown until the first anchor of a run.
#include "game/core/object_base.h"

namespace game {

class Bar : public MySingletonObjectBase<Bar> {
 public:
  bool isStart = false;
  void onStart() override;
  void StartSetAnchor(GameEventArgs* e) override;
};

}  // namespace game
