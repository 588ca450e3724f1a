#pragma once
// A menu button. Its reaction is a task; `finish` is called when the reaction is over.
// The touch input runs that task on its own object, so the reaction outlives the button being hidden; across a
// wait the task must hold the button through a Ref and check it again.
#include <functional>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace game {

class ButtonController : public eng::Component {
 public:
  ENG_CLONEABLE(ButtonController)
  virtual eng::Task onSelect(std::function<void()> finish) {
    if (finish) finish();
    co_return;
  }
};

class ButtonSwitcher : public eng::Component {
 public:
  ENG_CLONEABLE(ButtonSwitcher)
  virtual void onSelect() {}
};

}  // namespace game
