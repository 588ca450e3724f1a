#pragma once
// The title panel's leave animation, played when the first play touch dismisses the title. On the panel named
// "Title_Menu" it also runs the title start-up each time the game scene starts: lives and their limit, the coin
// count, automatic life purchase, the total-clear and hard-mode marks and the restart prompt.
#include "game/anim/move_object_controller_base.h"

namespace game {

class MenuGameStartMoveObjectController : public MoveObjectControllerBase {
 public:
  ENG_CLONEABLE(MenuGameStartMoveObjectController)
  // Set once the debug overrides of the tuning values were written to the save in this process.
  static inline int debug = 0;

  void onStart() override;
  void Animation() { MoveMain(); }
  // Shows the "Total_ex" mark when the total score reached a planet level the total-clear screen has not shown.
  void InitTotalClearMark();
  // Shows the "Hard_mode" mark exactly when the map is in hard mode.
  void InitHardModeMark();
  // Hides the touch prompt and lets the title leave at once: the restart prompt takes over.
  void SkipTitle();
  bool IsContinueDecision() const { return true; }

 private:
  void TitleStartUp();
  void SetFirstAlphaTime(float t);
};

}  // namespace game
