// The window's one pointer: the mouse's left button and the first finger, each read from one source only.
#include <gtest/gtest.h>

#include <vector>

#include "app/sdl_pointer.h"
#include "engine/render/backend.h"

namespace {

// The defaults describe the left button of an ordinary mouse; tests pass SDL_TOUCH_MOUSEID as
// which to imitate the mouse events SDL makes from touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the pixel positions of the
// mouse helpers.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlPointer, MouseLeftButtonIsThePointer) {
  app::SdlPointer p(540, 960);
  EXPECT_FALSE(p.sample(1).pressed);
  p.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(p.sample(2).pressed) << "only the left button";
  p.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  // Motion while the button is held moves the pointer, so the next sample reports this place and
  // not that of the press.
  p.handle(mouseMotion(120, 220));
  auto s = p.sample(3);
  EXPECT_TRUE(s.pressed);
  EXPECT_EQ(s.position, (eng::Vec2{120, 220}));
  // The release carries a position of its own, which the sample must show although no motion event
  // led there.
  p.handle(mouseButton(SDL_MOUSEBUTTONUP, 130, 230));
  s = p.sample(4);
  EXPECT_FALSE(s.pressed);
  EXPECT_EQ(s.position, (eng::Vec2{130, 230}));
}

// Both events arrive before the first sample. Looking only at the button's current state would
// lose the tap, so the press is kept for one sample and the release shows in the next.
TEST(SdlPointer, AQuickTapBetweenTwoFramesStillShowsForOneFrame) {
  app::SdlPointer p(540, 960);
  p.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  p.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));
  EXPECT_TRUE(p.sample(1).pressed);
  EXPECT_FALSE(p.sample(2).pressed);
}

TEST(SdlPointer, FirstFingerOnlyAndSynthesisedMouseEventsIgnored) {
  app::SdlPointer p(540, 960);
  p.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  // SDL also reports the touch as a mouse event; reading it too would double the pointer.
  p.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  // Position (5, 5) is far from the finger's, so reading either mouse event would show in the
  // sample below.
  p.handle(mouseMotion(5, 5, SDL_TOUCH_MOUSEID));
  auto s = p.sample(1);
  EXPECT_TRUE(s.pressed);
  // 0.5 of 540 is 270 and 0.25 of 960 is 240.
  EXPECT_EQ(s.position, (eng::Vec2{270, 240})) << "normalised finger position in picture pixels";

  p.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
  // This would put the pointer at (54, 96) if finger 8 were followed.
  p.handle(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  p.handle(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  s = p.sample(2);
  EXPECT_TRUE(s.pressed) << "the second finger's lift does not end the first one's press";
  EXPECT_EQ(s.position, (eng::Vec2{270, 240}));

  // Finger 7 must still be tracked after the other one came and went: 0.25 of 540 is 135 and 0.5
  // of 960 is 480.
  p.handle(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  EXPECT_EQ(p.sample(3).position, (eng::Vec2{135, 480}));
  p.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  EXPECT_FALSE(p.sample(4).pressed);
}

// Each source runs through the same steps on a new pointer, since a press from the mouse and one
// from a finger both have to end on cancel.
TEST(SdlPointer, CancelEndsAHeldPressAndTheLateReleaseIsHarmless) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> press, release;
  };
  const Case cases[] = {
      {"mouse", {mouseButton(SDL_MOUSEBUTTONDOWN, 50, 60)}, {mouseButton(SDL_MOUSEBUTTONUP, 50, 60)}},
      {"finger", {finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f)}, {finger(SDL_FINGERUP, 3, 0.1f, 0.1f)}},
  };
  for (const Case& c : cases) {
    app::SdlPointer p(540, 960);
    for (const auto& e : c.press) p.handle(e);
    EXPECT_TRUE(p.sample(1).pressed) << c.name;
    // No release event has come yet, so cancel alone must end the press.
    p.cancel();  // focus lost while held
    EXPECT_FALSE(p.sample(2).pressed) << c.name;
    // The release that belongs to the cancelled press arrives late and must neither start a press
    // nor block the next one.
    for (const auto& e : c.release) p.handle(e);
    EXPECT_FALSE(p.sample(3).pressed) << c.name;
    // The pointer works again afterwards.
    for (const auto& e : c.press) p.handle(e);
    EXPECT_TRUE(p.sample(4).pressed) << c.name;
  }
}

}  // namespace

// A window with no SDL renderer of its own gets positions in window pixels (fingers: 0..1 of the window);
// the map puts them on the picture.
TEST(SdlPointer, WindowPositionsGoThroughTheWindowMap) {
  const eng::Vec2 window{1080, 960}, picture{540, 960};  // bars of 270 px left and right
  // Builds a new map for each pointer. The first function turns window pixels into picture pixels;
  // the second gives the window size, needed to turn finger fractions into window pixels first.
  auto map = [&] {
    return app::SdlPointer::WindowMap{[=](eng::Vec2 q) { return eng::windowToLogical(q, window, picture); },
                                      [=] { return window; }};
  };
  app::SdlPointer mouse(540, 960);
  mouse.mapWindow(map());
  // The picture is drawn at scale 1 behind a 270 px bar, so x becomes 370 - 270 = 100 and y stays
  // 200.
  mouse.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 370, 200));
  eng::PointerSample s = mouse.sample(1);
  EXPECT_TRUE(s.pressed);
  EXPECT_NEAR(s.position.x, 100, 1e-3f);
  EXPECT_NEAR(s.position.y, 200, 1e-3f);
  // The picture's bottom right corner: 810 - 270 = 540.
  mouse.handle(mouseMotion(810, 960));
  s = mouse.sample(2);
  EXPECT_NEAR(s.position.x, 540, 1e-3f);
  EXPECT_NEAR(s.position.y, 960, 1e-3f);

  app::SdlPointer touch(540, 960);
  touch.mapWindow(map());
  // Half of the window's 1080 is 540, less the bar of 270 gives 270; a quarter of 960 is 240.
  touch.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  s = touch.sample(1);
  EXPECT_TRUE(s.pressed);
  EXPECT_NEAR(s.position.x, 270, 1e-3f);
  EXPECT_NEAR(s.position.y, 240, 1e-3f);
}
