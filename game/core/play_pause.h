#pragma once
// The pause as the play subsystems see it: the field, the hero and the lives ask whether play is paused, and the
// bar asks for the pause button once the run begins. The pause manager sits above them (it resumes the hero and
// the penalty after a continue), so it answers both; every pause manager installs the answers when it is made.
namespace game {

class PlayPause {
 public:
  // True while the pause menu is open or the resume count-down runs; false when there is no pause manager.
  static bool Paused() { return sPaused && sPaused(); }
  // Shows the pause button with its pop-in if it is hidden.
  static void ShowButton() {
    if (sShowButton) sShowButton();
  }
  static void Install(bool (*paused)(), void (*showButton)()) {
    sPaused = paused;
    sShowButton = showButton;
  }

 private:
  static inline bool (*sPaused)() = nullptr;
  static inline void (*sShowButton)() = nullptr;
};

}  // namespace game
