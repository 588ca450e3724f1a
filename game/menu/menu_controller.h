#pragma once
// A node of the menu tree. The menu issue fills in the navigation; the title start-up needs only this much.
#include "engine/core/object.h"

namespace game {

class MenuController : public eng::Component {
 public:
  ENG_CLONEABLE(MenuController)
  bool isTitleFinish = false;
  // Handles a tap on this menu node; true when the title is back in charge.
  virtual bool onSelect() { return false; }
  // The first play touch dismisses the title.
  virtual void FinishTitle() {
    isTitleFinish = true;
    gameObject().setActive(false);
  }
};

}  // namespace game
