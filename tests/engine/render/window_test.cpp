// The desktop window shows the offscreen picture through the window's own surface: letterboxed, black bars,
// the drawn pixels unchanged.
#include <gtest/gtest.h>

#include "render_test_util.h"

namespace eng::test {
namespace {

// Renders one frame of a half-red, half-blue sprite through a window renderer, then compares two
// copies of it: the picture read back with captureFrame and the pixels on SDL's window surface.
// Bars must be pure black and picture pixels must match exactly, shifted right by the bar width.
TEST(SoftwareWindow, ShowsThePictureLetterboxedInTheWindow) {
  TempRoot root;
  root.writePng("tex/halves", 64, 64, [](int x, int) { return x < 32 ? kRed : kBlue; });
  WindowOptions o;
  o.windowWidth = 1080;  // twice as wide as the picture: a 270 px bar each side
  o.windowHeight = 960;
  std::string err;
  auto win = Renderer::window(o, &err);
  if (!win) GTEST_SKIP() << "no window here: " << err;
  EXPECT_TRUE(win->backend().eventsInWindowPixels());
  EXPECT_NE(win->backend().pictureSurface(), nullptr);
  Engine e;
  e.resources().setRoot(root.path());
  // The engine takes ownership here and win is empty afterwards, so later calls go through r.
  Renderer* r = e.addModule(std::move(win));
  GameObject* camObj = e.createObject("Main Camera");
  camObj->setPosition({0, 0, -10});
  auto* cam = camObj->addComponent<Camera>();
  cam->clearColor = true;
  cam->background = Color::rgba8(40, 40, 40);
  e.createObject("s")->addComponent<SpriteRenderer>("tex/halves", Vec2{4, 4});
  e.frame();
  const RgbaImage picture = r->captureFrame();
  SDL_Surface* shown = SDL_GetWindowSurface(r->backend().window());
  ASSERT_NE(shown, nullptr);
  if (shown->w != 1080 || shown->h != 960) GTEST_SKIP() << "this video driver does not size windows as asked";
  auto at = [&](int x, int y) {
    // Pitch is the row length in bytes and may exceed the width times 4, so the offset is worked
    // out in bytes before the cast.
    const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch +
                                                      x * 4);
    Rgba8 c{0, 0, 0, 255};
    SDL_GetRGB(v, shown->format, &c.r, &c.g, &c.b);
    return c;
  };
  EXPECT_TRUE(near(at(100, 480), {0, 0, 0, 255}, 0)) << "left bar";
  EXPECT_TRUE(near(at(1000, 20), {0, 0, 0, 255}, 0)) << "right bar";
  const int points[][2] = {{0, 0}, {539, 959}, {200, 480}, {340, 480}, {270, 100}};
  // Picture x 200 is read at window x 470, and 539 at 809, the last column before the right bar.
  for (const auto& p : points)
    EXPECT_TRUE(near(at(270 + p[0], p[1]), picture.at(p[0], p[1]), 0)) << p[0] << "," << p[1];
  EXPECT_TRUE(near(picture.at(200, 480), kRed, 3));
  EXPECT_TRUE(near(picture.at(340, 480), kBlue, 3));
}

}  // namespace
}  // namespace eng::test
