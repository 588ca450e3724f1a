// Backends: the window and the offscreen picture match, capture survives present, PNG round trip, letterbox.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

// A scene using every drawing path: plain and rotated sprites, a tiled quad, a textured line.
void buildScene(Engine& e) {
  GameObject* camObj = e.createObject("Main Camera");
  camObj->setTag("MainCamera");
  camObj->setPosition({0, 0, -10});
  auto* cam = camObj->addComponent<Camera>();
  cam->clearColor = true;
  // Becomes 26, 26, 77 in 8 bits (0.1 * 255 = 25.5, 0.3 * 255 = 76.5), the colour the offscreen
  // test looks for near the corner.
  cam->background = {0.1f, 0.1f, 0.3f, 1};
  GameObject* band = e.createObject("band");
  band->setPosition({0, 3, 5});
  band->addComponent<MeshRenderer>(Material{Color::white(), "tex/halves", {0.3f, 0}, {3, 1}}, Vec2{10, 3});
  for (int i = 0; i < 6; ++i) {
    std::string name = "s";
    name += std::to_string(i);
    GameObject* o = e.createObject(name);
    // The sprites are 2 wide and 2 apart, each nearer to the camera than the last and turned 15
    // degrees more, from 0 to 75.
    o->setPosition({-5.f + 2.f * float(i), -2.f + 0.5f * float(i), float(-i)});
    o->setLocalEuler({0, 0, 15.f * float(i)});
    auto* s = o->addComponent<SpriteRenderer>(i % 2 ? "tex/halves" : "tex/red", Vec2{2, 1.5f});
    // Part transparent, so the blend with what lies behind shows in the picture too.
    s->color.a = 0.8f;
  }
  auto* line = e.createObject("rope")->addComponent<LineRenderer>();
  line->texture = "tex/halves";
  line->startWidth = 0.2f;
  line->endWidth = 0.6f;
  line->setPositions({{-6, -6, 0}, {0, -4, 0}, {6, -7, 0}});
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.writeSolid("tex/red", kRed);
    root.writePng("tex/halves", 64, 64, [](int x, int) { return x < 32 ? kRed : kBlue; });
  }
  // Runs the scene in an engine of its own and returns the last picture by value, since that
  // engine ends with the call. r is moved into the engine, so rr is the way to reach the renderer
  // afterwards.
  RgbaImage render(std::unique_ptr<Renderer> r, int frames = 2) {
    Engine e;
    e.resources().setRoot(root.path());
    Renderer* rr = e.addModule(std::move(r));
    buildScene(e);
    for (int i = 0; i < frames; ++i) e.frame();
    return rr->captureFrame();
  }
  TempRoot root;
};

TEST_F(BackendTest, OffscreenNeedsNoVideoSubsystem) {
  // Video must be down beforehand, or the second check could not tell who started it.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  const RgbaImage img = render(Renderer::offscreen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  ASSERT_EQ(img.width(), 540);
  ASSERT_EQ(img.height(), 960);
  EXPECT_TRUE(near(img.at(2, 2), {26, 26, 77, 255}));  // background, not black: the scene was drawn
}

TEST_F(BackendTest, WindowDrawsTheSamePictureAndKeepsItAfterPresent) {
  std::string err;
  auto win = Renderer::window(WindowOptions{}, &err);
  if (!win) GTEST_SKIP() << "no window here: " << err;
  const RgbaImage shown = render(std::move(win));
  const RgbaImage mem = render(Renderer::offscreen());
  ASSERT_EQ(shown.width(), mem.width());
  ASSERT_EQ(shown.height(), mem.height());
  // Differences are counted so that a bad match gives one failure, not up to 540 * 960 = 518400 of
  // them.
  int differing = 0;
  for (int y = 0; y < mem.height(); ++y)
    for (int x = 0; x < mem.width(); ++x)
      if (!near(shown.at(x, y), mem.at(x, y), 2)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(BackendTest, CaptureRoundTripsThroughPng) {
  const RgbaImage img = render(Renderer::offscreen());
  const std::string file = root.path() + "/frame.png";
  ASSERT_TRUE(img.savePng(file));
  RgbaImage back;
  ASSERT_TRUE(RgbaImage::loadPng(file, back));
  // PNG loses nothing, so the pixels must match exactly, with no tolerance.
  EXPECT_TRUE(back == img);
  EXPECT_FALSE(RgbaImage::loadPng(root.path() + "/missing.png", back));
  EXPECT_FALSE(img.savePng(root.path() + "/no/such/folder/x.png"));
  // A disk with no room takes the file but not its bytes: that is no saved picture either.
  if (FILE* full = std::fopen("/dev/full", "wb")) {
    // Opened only to find out whether this system has such a device; the open succeeds there, and
    // it is the writes that fail for lack of space.
    std::fclose(full);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(img.savePng("/dev/full"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("/dev/full"), std::string::npos) << said;
  }
}

TEST_F(BackendTest, CaptureToPngWritesTheLastFrame) {
  Engine e;
  e.resources().setRoot(root.path());
  Renderer* r = e.addModule(Renderer::offscreen());
  buildScene(e);
  e.frame();
  const std::string file = root.path() + "/shot.png";
  ASSERT_TRUE(r->captureToPng(file));
  RgbaImage back;
  ASSERT_TRUE(RgbaImage::loadPng(file, back));
  EXPECT_TRUE(back == r->captureFrame());
  EXPECT_EQ(r->lastFrame().cameras, 1);
  // One for the band, six for the sprites and one for the rope.
  EXPECT_EQ(r->lastFrame().drawCalls, 8);
}

TEST(Letterbox, MapsWindowPixelsToTheLogicalPicture) {
  const Vec2 logical{540, 960};
  struct Case {
    Vec2 window, point, expect;
  };
  const Case cases[] = {
      {{540, 960}, {100, 200}, {100, 200}},   // same size
      {{1080, 1920}, {100, 200}, {50, 100}},  // doubled
      {{1080, 960}, {270, 0}, {0, 0}},        // wide window: bars left and right of 270 px
      {{1080, 960}, {810, 960}, {540, 960}}, {{1080, 960}, {100, 480}, {-170, 480}},  // in the bar: outside the picture
      {{540, 1920}, {270, 480}, {270, 0}},   // tall window: bars above and below
      {{270, 960}, {135, 480}, {270, 480}},  // narrow: half scale, centred vertically
  };
  for (const auto& c : cases) {
    // The picture is scaled by the smaller ratio and centred. For the 270 x 960 window that is
    // min(0.5, 1) = 0.5, so the picture is 480 high with 240 above it: 135 / 0.5 = 270 and (480 -
    // 240) / 0.5 = 480.
    const Vec2 got = windowToLogical(c.point, c.window, logical);
    EXPECT_NEAR(got.x, c.expect.x, 1e-3f) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(got.y, c.expect.y, 1e-3f) << c.window.x << "x" << c.window.y;
  }
}

TEST(WindowBackend, ResizedWindowMapsThroughTheLetterbox) {
  std::string err;
  auto r = Renderer::window(WindowOptions{}, &err);
  if (!r) GTEST_SKIP() << "no window here: " << err;
  SDL_Window* w = r->backend().window();
  ASSERT_NE(w, nullptr);
  SDL_SetWindowSize(w, 1080, 960);
  int ww = 0, wh = 0;
  // The size is read back because a driver may ignore the request, and the numbers below hold only
  // for 1080 x 960.
  SDL_GetWindowSize(w, &ww, &wh);
  if (ww != 1080) GTEST_SKIP() << "this video driver does not resize windows";
  const Vec2 p = r->windowToLogical({810, 480});
  // Scale 1 with side bars of (1080 - 540) / 2 = 270, so 810 lands on the picture's right edge,
  // 540.
  EXPECT_NEAR(p.x, 540, 1e-3f);
  EXPECT_NEAR(p.y, 480, 1e-3f);
}

}  // namespace
}  // namespace eng::test
