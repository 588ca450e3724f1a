// The app's pause from window and system events: the components hear it, and so does the sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_pause.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace {

SDL_Event window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = Uint8(id);
  return e;
}

SDL_Event system(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Notes each pause ("P") and resume ("R") the components hear.
struct Listener : eng::Component {
  ENG_CLONEABLE(Listener)
  std::string* heard = nullptr;
  void onAppPause(bool paused) override { *heard += paused ? 'P' : 'R'; }
};

TEST(AppPause, TheAppResumesOnlyWhenNothingHoldsThePauseAnyMore) {
  const SDL_Event focusLost = window(SDL_WINDOWEVENT_FOCUS_LOST), focusGained = window(SDL_WINDOWEVENT_FOCUS_GAINED),
                  minimized = window(SDL_WINDOWEVENT_MINIMIZED), restored = window(SDL_WINDOWEVENT_RESTORED),
                  hidden = window(SDL_WINDOWEVENT_HIDDEN), shown = window(SDL_WINDOWEVENT_SHOWN),
                  moved = window(SDL_WINDOWEVENT_MOVED), exposed = window(SDL_WINDOWEVENT_EXPOSED),
                  background = system(SDL_APP_WILLENTERBACKGROUND),
                  foreground = system(SDL_APP_DIDENTERFOREGROUND), key = system(SDL_KEYDOWN);
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::string heard;  // by the components, in order
    std::string paused;  // after each event: '1' paused, '0' playing
  };
  const Case cases[] = {
      {"focus lost and back", {focusLost, focusGained}, "PR", "10"},
      {"minimised and restored", {minimized, restored}, "PR", "10"},
      {"hidden and shown", {hidden, shown}, "PR", "10"},
      {"restored while still out of focus", {minimized, focusLost, restored, focusGained}, "PR", "1110"},
      // A window manager that says nothing on the way back: the focus shows the window is there.
      {"the focus back brings a minimised window back", {focusLost, minimized, focusGained}, "PR", "110"},
      {"the focus back while in the background", {background, focusLost, focusGained, foreground}, "PR", "1110"},
      // The system may give no time after this: the save it makes is done again.
      {"to the background when paused already", {focusLost, background, foreground, focusGained}, "PPR", "1110"},
      {"other events", {moved, exposed, key, shown, foreground, focusGained}, "", "000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Engine e;
    eng::Audio* audio = e.addModule(std::make_unique<eng::Audio>(e, eng::Audio::Output::Null));
    std::string heard;
    e.createObject("listener")->addComponent<Listener>()->heard = &heard;
    e.frame();
    app::AppPause pause(e);
    std::string paused;
    for (const SDL_Event& ev : c.events) {
      const bool was = pause.paused();
      const app::AppPause::Change change = pause.handle(ev);
      EXPECT_EQ(change == app::AppPause::Change::Resumed, was && !pause.paused());
      if (ev.type != SDL_APP_WILLENTERBACKGROUND) {
        EXPECT_EQ(change == app::AppPause::Change::Paused, !was && pause.paused());
      }
      EXPECT_EQ(audio->paused(), pause.paused()) << "the sound follows";
      paused += pause.paused() ? '1' : '0';
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(paused, c.paused);
  }
}

}  // namespace
