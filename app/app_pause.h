#pragma once
// The application's pause as the window and the system tell it: the window losing focus, hidden or minimised, or
// the app sent to the background (a phone's, or a browser tab's). Each is a reason of its own and the engine (the
// components' pause hook, then the sound) hears the pause when the first one comes and the resume when the last
// one ends: a window still minimised does not start playing because it got its focus back first.
#include <SDL.h>

namespace eng {
class Engine;
}

namespace app {

class AppPause {
 public:
  explicit AppPause(eng::Engine& e) : e_(e) {}
  enum class Change { None, Paused, Resumed };
  // Events that are not about the pause change nothing.
  Change handle(const SDL_Event& ev);
  bool paused() const { return reasons_ != 0; }

 private:
  enum Reason : unsigned { kFocus = 1, kHidden = 2, kBackground = 4 };
  Change set(unsigned reasons, bool on);

  eng::Engine& e_;
  unsigned reasons_ = 0;
};

}  // namespace app
