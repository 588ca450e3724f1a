// Drawing straight into the offscreen picture's memory must give SDL's own result bit for bit (screenshots and
// share pictures stay what they were), and the software textures must not keep a second copy of their pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/render_component.h"
#include "engine/render/soft_draw.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

constexpr int kW = 200, kH = 150;

class SoftBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.resources().setRoot(root.path());
    renderer = engine.addModule(Renderer::offscreen(kW, kH));
    ASSERT_NE(renderer, nullptr);
    cam = engine.createObject("cam")->addComponent<Camera>();
    // Every alpha from clear to opaque, in runs: clear stretches both shorter and longer than a merged gap.
    root.writePng("tex/pattern", 120, 70, [](int x, int y) {
      const bool clear = (x >= 10 && x < 12) || (x >= 40 && x < 70) || (y >= 30 && y < 34);
      const std::uint8_t a = clear ? 0 : (x < 90 ? std::uint8_t((x * 7 + y * 3) % 256) : 255);
      return Rgba8{std::uint8_t(x * 2), std::uint8_t(255 - y * 3), std::uint8_t((x * y) % 256), a};
    });
    root.writePng("tex/sky", 64, 64, [](int x, int y) {
      return Rgba8{std::uint8_t(x * 4), 90, std::uint8_t(y * 4), 255};
    });
  }
  SDL_Surface* surface() { return renderer->backend().pictureSurface(); }
  DrawContext context(bool inMemory) {
    return {engine, renderer->backend().sdl(),     renderer->textures(), *cam, {0, 0}, 1, kW,
            kH,     inMemory ? surface() : nullptr};
  }
  // A picture that is not one flat colour, its alpha included, so every blending term shows.
  void paintBackground() {
    SDL_Surface* s = surface();
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = (std::uint32_t(255 - (x % 60)) << 24) |
                                                                         (std::uint32_t(x % 256) << 16) |
                                                                         (std::uint32_t(y) << 8) |
                                                                         std::uint32_t((x + y) % 256);
  }
  std::vector<std::uint32_t> pixels() {
    SDL_Surface* s = surface();
    std::vector<std::uint32_t> out(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
      std::memcpy(&out[size_t(y) * size_t(s->w)], static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                  size_t(s->w) * 4);
    return out;
  }
  static int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }

  TempRoot root;
  Engine engine;
  Renderer* renderer = nullptr;
  Camera* cam = nullptr;
};

TEST_F(SoftBlitTest, BlitIsSdlsCopyBitForBit) {
  struct Case {
    const char* what;
    const char* tex;
    SDL_Rect src;
    int x, y;
    bool blend;
    SDL_Rect clip;  // w == 0: no clip
    bool draws = true;
  };
  const Case cases[] = {
      {"whole texture inside", "tex/pattern", {0, 0, 120, 70}, 30, 20, true, {}},
      {"cut by the left and top edges", "tex/pattern", {0, 0, 120, 70}, -37, -25, true, {}},
      {"cut by the right and bottom edges", "tex/pattern", {0, 0, 120, 70}, 150, 110, true, {}},
      {"part of the texture", "tex/pattern", {13, 5, 80, 50}, 10, 40, true, {}},
      {"inside a clip", "tex/pattern", {0, 0, 120, 70}, 20, 20, true, {45, 30, 50, 33}},
      {"clip beside the copy", "tex/pattern", {0, 0, 120, 70}, 0, 0, true, {150, 100, 20, 20}, false},
      {"opaque copy without blending", "tex/sky", {0, 0, 64, 64}, 100, 60, false, {}},
      {"opaque copy, blending", "tex/sky", {0, 0, 64, 64}, -10, 100, true, {}},
  };
  SDL_Renderer* sdl = renderer->backend().sdl();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Texture tex = renderer->textures().get(engine.resources(), c.tex);
    ASSERT_TRUE(tex);
    SDL_RenderSetClipRect(sdl, c.clip.w ? &c.clip : nullptr);

    paintBackground();
    ASSERT_TRUE(blitSoft(context(true), tex, c.src, c.x, c.y, c.blend));
    const std::vector<std::uint32_t> ours = pixels();

    paintBackground();
    const std::vector<std::uint32_t> before = pixels();
    SDL_SetTextureBlendMode(tex.sdl, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect dst{c.x, c.y, c.src.w, c.src.h};
    SDL_RenderCopy(sdl, tex.sdl, &c.src, &dst);
    SDL_RenderFlush(sdl);
    SDL_SetTextureBlendMode(tex.sdl, SDL_BLENDMODE_BLEND);
    const std::vector<std::uint32_t> sdls = pixels();

    EXPECT_EQ(differing(before, sdls) > 0, c.draws);
    EXPECT_EQ(differing(ours, sdls), 0);
  }
  SDL_RenderSetClipRect(sdl, nullptr);
}

// A turned, faded sprite drawn on the CPU is blended into the picture exactly as its patch was blitted by SDL.
TEST_F(SoftBlitTest, TurnedSpriteInMemoryMatchesThePatchBlit) {
  const Texture tex = renderer->textures().get(engine.resources(), "tex/pattern");
  ASSERT_TRUE(tex);
  const Vec2 origin{60, -20}, ex{110, 45}, ey{-40, 95};
  const Rgba8 mod{255, 200, 180, 170};
  paintBackground();
  ASSERT_TRUE(drawTransformedSoft(context(true), tex, origin, ex, ey, mod));
  const std::vector<std::uint32_t> ours = pixels();
  paintBackground();
  const std::vector<std::uint32_t> before = pixels();
  ASSERT_TRUE(drawTransformedSoft(context(false), tex, origin, ex, ey, mod));
  SDL_RenderFlush(renderer->backend().sdl());
  const std::vector<std::uint32_t> sdls = pixels();
  EXPECT_GT(differing(before, sdls), 1000);
  EXPECT_EQ(differing(ours, sdls), 0);
}

TEST_F(SoftBlitTest, SoftwareTexturesHoldTheirPixelsOnce) {
  TextureCache& cache = renderer->textures();
  ASSERT_TRUE(cache.software());
  const Texture t = cache.get(engine.resources(), "tex/sky");
  ASSERT_TRUE(t);
  const TextureCache::Texels px = cache.pixels(t);
  ASSERT_TRUE(px);
  EXPECT_EQ(px.width, 64);
  EXPECT_EQ(px.height, 64);
  // The pixels read on the CPU are the texture's own memory, not a copy beside it.
  void* mem = nullptr;
  int pitch = 0;
  ASSERT_EQ(SDL_LockTexture(t.sdl, nullptr, &mem, &pitch), 0);
  SDL_UnlockTexture(t.sdl);
  EXPECT_EQ(static_cast<const void*>(px.px), mem);
  EXPECT_EQ(px.stride, pitch / 4);
  // RGBA32: red in the low byte.
  const std::uint32_t texel = px.px[size_t(10) * size_t(px.stride) + 5];
  EXPECT_EQ(texel & 0xFFu, 20u);
  EXPECT_EQ((texel >> 8) & 0xFFu, 90u);
  EXPECT_EQ((texel >> 16) & 0xFFu, 40u);
  EXPECT_EQ(texel >> 24, 255u);
}

// A baked look nobody draws any more (a fade's step, a closed panel's glow) is let go; one still drawn stays.
TEST_F(SoftBlitTest, UnusedBakedCopiesAreLetGo) {
  TextureCache& cache = renderer->textures();
  const Texture t = cache.get(engine.resources(), "tex/pattern");
  ASSERT_TRUE(t);
  auto look = [](int w) {
    TextureCache::Look l;
    l.width = w;
    l.height = 100;
    return l;
  };
  auto bake = [&](const TextureCache::Look& l) {
    Texture got = t;
    for (int i = 0; i < 3; ++i) got = cache.baked(t, l);
    return got;
  };
  const Texture steady = bake(look(200)), gone = bake(look(300));
  ASSERT_NE(steady.sdl, t.sdl);
  ASSERT_NE(gone.sdl, t.sdl);
  for (int f = 0; f < 400; ++f) {
    EXPECT_EQ(cache.baked(t, look(200)).sdl, steady.sdl);
    cache.endFrame();
  }
  // The unused one is asked for from scratch again: the texture itself until its look is steady once more.
  EXPECT_EQ(cache.baked(t, look(300)).sdl, t.sdl);
  EXPECT_EQ(cache.baked(t, look(200)).sdl, steady.sdl);
}

}  // namespace
}  // namespace eng::test
