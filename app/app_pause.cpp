#include "app/app_pause.h"

#include "engine/core/engine.h"

namespace app {

AppPause::Change AppPause::set(unsigned reasons, bool on) {
  const bool was = paused();
  reasons_ = on ? reasons_ | reasons : reasons_ & ~reasons;
  if (paused() == was) return Change::None;
  e_.appPause(paused());
  return paused() ? Change::Paused : Change::Resumed;
}

AppPause::Change AppPause::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      // A phone may give no more time after this: the pause (and the save it makes) is heard now even when the
      // app was paused already.
      if (set(kBackground, true) == Change::None) e_.appPause(true);
      return Change::Paused;
    case SDL_APP_DIDENTERFOREGROUND: return set(kBackground, false);
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: return set(kFocus, true);
        // A window with the focus is on the screen, whatever a window manager said about it before.
        case SDL_WINDOWEVENT_FOCUS_GAINED: return set(kFocus | kHidden, false);
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: return set(kHidden, true);
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: return set(kHidden, false);
        default: return Change::None;
      }
    default: return Change::None;
  }
}

}  // namespace app
