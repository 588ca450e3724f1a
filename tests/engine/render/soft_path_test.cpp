// The software renderer's fast paths (CPU-resampled turned sprites, baked steady looks, CPU triangles) must
// draw the picture SDL's own paths draw, and the box culling must keep everything that can show.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

using SoftPathTest = RenderScene;

TEST(DrawContextCull, BoxTouchesThePictureOrNot) {
  Engine e;
  GameObject* o = e.createObject("cam");
  Camera* cam = o->addComponent<Camera>();
  // 540x960 at 100 px per unit round (0, 0): the picture spans x -2.7..2.7, y -4.8..4.8.
  TextureCache noTextures(nullptr);
  const DrawContext ctx{e, nullptr, noTextures, *cam, {0, 0}, 100, 540, 960};
  struct Case {
    const char* what;
    Vec2 centre, half;
    bool shows;
  };
  const Case cases[] = {
      {"inside", {0, 0}, {0.1f, 0.1f}, true},
      {"overlapping the right edge", {2.75f, 0}, {0.1f, 0.1f}, true},
      {"just beyond the right edge", {2.85f, 0}, {0.1f, 0.1f}, false},
      {"just beyond the bottom", {0, -4.95f}, {0.1f, 0.1f}, false},
      // A tall tile right above the picture: its circle would reach in, its box does not.
      {"tall tile above", {0, 17.f}, {7.f, 12.1f}, false},
      {"tall tile reaching in", {0, 16.8f}, {7.f, 12.1f}, true},
      {"larger than the picture", {30, 0}, {40.f, 1.f}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(ctx.mayShowBox(c.centre, c.half), c.shows) << c.what;
}

// A turned, tinted sprite: both halves where they belong, each blended by the tint's alpha over the grey
// background, nothing outside; a second turned sprite in the same frame keeps its own picture.
TEST_F(SoftPathTest, TurnedTintedSpritesDrawTheirOwnPixels) {
  GameObject* a = object("a", {0, 2, 0});
  auto* sa = a->addComponent<SpriteRenderer>("tex/halves", Vec2{2, 2});
  sa->color = {1, 1, 1, 0.5f};
  a->setLocalEuler({0, 0, 90});  // the red half turns to the bottom
  GameObject* b = object("b", {0, -2, 0});
  b->addComponent<SpriteRenderer>("tex/green", Vec2{1.5f, 1.5f});
  b->setLocalEuler({0, 0, 45});
  frames();
  const Rgba8 halfRed{148, 20, 20, 255}, halfBlue{20, 20, 148, 255};
  EXPECT_TRUE(near(at({0, 1.5f}), halfRed, 4));
  EXPECT_TRUE(near(at({0, 2.5f}), halfBlue, 4));
  EXPECT_TRUE(near(at({1.2f, 2}), kGrey));
  EXPECT_TRUE(near(at({0, -2}), kGreen));
  EXPECT_TRUE(near(at({0, -2 + 1.0f}), kGreen));    // a corner of the diamond, inside
  EXPECT_TRUE(near(at({0.7f, -2 + 0.7f}), kGrey));  // beside the diamond's edge
}

// A turned sprite far larger than the picture (a guide ring round a long rope) still covers it correctly.
TEST_F(SoftPathTest, HugeTurnedSpriteFillsThePicture) {
  GameObject* o = object("ring", {1, 0, 0});
  o->addComponent<SpriteRenderer>("tex/halves", Vec2{60, 60});
  o->setLocalEuler({0, 0, 180});  // red half on the right
  frames();
  EXPECT_TRUE(near(at({-2.5f, 4.5f}), kBlue));
  EXPECT_TRUE(near(at({2.5f, -4.5f}), kRed));
  EXPECT_TRUE(near(at({0.5f, 0}), kBlue));
  EXPECT_TRUE(near(at({1.5f, 0}), kRed));
}

// Once a large sprite's look stays, it is drawn from a baked copy: the picture must not change when that
// happens, whether the look scales, mirrors or tints the texture.
TEST_F(SoftPathTest, BakedSteadyLookDrawsTheSamePicture) {
  root.writePng("tex/gradient", 64, 32, [](int x, int y) {
    return Rgba8{std::uint8_t(x * 4), std::uint8_t(y * 8), 200, std::uint8_t(255 - x * 2)};
  });
  struct Case {
    const char* what;
    Vec2 size;
    bool flipX;
    Color color;
  };
  const Case cases[] = {
      {"own size, tinted", {0.64f, 0.32f}, false, {1, 0.5f, 1, 0.6f}},
      {"scaled up, mirrored", {3.f, 1.7f}, true, {1, 1, 1, 1}},
      {"scaled down, tinted", {0.5f, 0.2f}, false, {0.8f, 1, 0.3f, 0.9f}},
      {"layer-sized, mirrored and faint", {5.4f, 9.41f}, true, {1, 1, 1, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* o = object("s", {0.2f, 0.1f, 0});
    auto* s = o->addComponent<SpriteRenderer>("tex/gradient", c.size);
    s->flipX = c.flipX;
    s->color = c.color;
    frames();
    const RgbaImage first = picture;
    frames(4);  // baked by now
    // Whole-pixel placement of the copy may move an edge by a pixel; a wrong size, mirror or tint would
    // change most of the sprite.
    int differing = 0;
    for (int y = 0; y < first.height(); y += 3)
      for (int x = 0; x < first.width(); x += 3) {
        const Rgba8 p = first.at(x, y), q = picture.at(x, y);
        if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 24) ++differing;
      }
    const int perimeter = int(2 * (c.size.x + c.size.y) * 100);
    EXPECT_LE(differing, perimeter / 3 + 4);
    engine.destroy(o);
  }
}

TEST_F(SoftPathTest, BakingWaitsForASteadyLook) {
  TextureCache& cache = renderer->textures();
  ASSERT_TRUE(cache.software());
  const Texture t = cache.get(engine.resources(), "tex/halves");
  ASSERT_TRUE(t);
  TextureCache::Look look;
  look.width = 200;
  look.height = 100;
  look.mod = {255, 255, 255, 128};
  // A fade asks for a new look every frame: never baked.
  for (int i = 0; i < 10; ++i) {
    TextureCache::Look fading = look;
    fading.mod.a = std::uint8_t(100 + i);
    EXPECT_EQ(cache.baked(t, fading).sdl, t.sdl);
  }
  EXPECT_EQ(cache.baked(t, look).sdl, t.sdl);
  EXPECT_EQ(cache.baked(t, look).sdl, t.sdl);
  const Texture made = cache.baked(t, look);
  EXPECT_NE(made.sdl, t.sdl);
  EXPECT_EQ(made.width, 200);
  EXPECT_EQ(made.height, 100);
  EXPECT_EQ(cache.baked(t, look).sdl, made.sdl);
  // The texture as it is needs no copy.
  TextureCache::Look plain;
  plain.width = t.width;
  plain.height = t.height;
  EXPECT_EQ(cache.baked(t, plain).sdl, t.sdl);
}

// An opaque picture is copied without blending at full alpha, but must still fade when its alpha drops.
TEST_F(SoftPathTest, OpaqueLargeSpriteStillFades) {
  root.writePng("tex/sky", 540, 960, [](int, int y) { return Rgba8{0, 0, std::uint8_t(y / 4), 255}; });
  auto* s = sprite("sky", "tex/sky", {0, 0, 0}, {5.4f, 9.6f});
  frames(4);
  EXPECT_TRUE(near(at({0, 0}), Rgba8{0, 0, 120, 255}));
  s->color.a = 0.5f;
  frames(4);
  EXPECT_TRUE(near(at({0, 0}), Rgba8{20, 20, 80, 255}));
}

// Ribbons drawn by the CPU triangles: two lines in one frame, each where it belongs, blended by alpha.
TEST_F(SoftPathTest, TwoRibbonsInOneFrameKeepTheirOwnPixels) {
  auto* l1 = object("l1", {0, 0, 0})->addComponent<LineRenderer>();
  l1->setPositionCount(2);
  l1->setPosition(0, {-2, 1, 0});
  l1->setPosition(1, {2, 1, 0});
  l1->startWidth = l1->endWidth = 0.4f;
  l1->startColor = l1->endColor = Color::rgba8(255, 0, 0);
  auto* l2 = object("l2", {0, 0, 0})->addComponent<LineRenderer>();
  l2->setPositionCount(2);
  l2->setPosition(0, {-2, -1, 0});
  l2->setPosition(1, {2, -2, 0});
  l2->startWidth = l2->endWidth = 0.4f;
  l2->startColor = l2->endColor = Color{0, 0, 1, 0.5f};
  frames();
  EXPECT_TRUE(near(at({0, 1}), kRed));
  EXPECT_TRUE(near(at({0, 1.3f}), kGrey));
  EXPECT_TRUE(near(at({0, -1.5f}), Rgba8{20, 20, 148, 255}, 4));
  EXPECT_TRUE(near(at({0, -1.9f}), kGrey));
}

}  // namespace
}  // namespace eng::test
