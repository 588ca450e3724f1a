#pragma once
// A menu button. Its reaction is a task; `finish` is called when the reaction is over.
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
