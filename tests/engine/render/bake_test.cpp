// Baked copies are made by a two-pass resampler; its bytes must be those of the plain per-pixel arithmetic for
// every kind of look, or a layer would change the moment it is baked.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/bake.h"

namespace eng {
namespace {

TEST(Bake, TwoPassesGiveThePerPixelBytes) {
  struct Case {
    const char* what;
    int sw, sh;
    TextureCache::Look look;
  };
  auto look = [](int w, int h, Rgba8 mod = {255, 255, 255, 255}, bool fx = false, bool fy = false) {
    TextureCache::Look l;
    l.width = w, l.height = h, l.mod = mod, l.flipX = fx, l.flipY = fy;
    return l;
  };
  const Case cases[] = {
      {"a layer squeezed a little, fading", 54, 96, look(54, 92, {255, 255, 255, 230})},
      {"stretched both ways, tinted", 17, 9, look(61, 40, {255, 150, 190, 150})},
      {"shrunk both ways", 64, 48, look(23, 11)},
      {"mirrored both ways", 30, 20, look(30, 20, {255, 255, 255, 255}, true, true)},
      {"mirrored across, scaled down", 40, 30, look(33, 30, {10, 0, 255, 128}, true)},
      {"flipped, stretched down", 12, 7, look(12, 31, {255, 255, 255, 255}, false, true)},
      {"one texel", 1, 1, look(5, 3, {200, 100, 50, 25})},
      {"to one pixel", 9, 9, look(1, 1)},
      {"a single row", 16, 1, look(40, 6, {0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every channel varies independently, alpha included, so a mixed-up lane or weight shows.
    std::vector<std::uint32_t> tex(size_t(c.sw * c.sh));
    for (int y = 0; y < c.sh; ++y)
      for (int x = 0; x < c.sw; ++x)
        tex[size_t(y * c.sw + x)] = std::uint32_t((x * 37 + y * 11) & 0xFF) |
                                    std::uint32_t((x * y * 7 + 3) & 0xFF) << 8 |
                                    std::uint32_t((255 - x * 13) & 0xFF) << 16 |
                                    std::uint32_t((x * 29 + y * 53 + 17) & 0xFF) << 24;
    const TextureCache::Texels src{tex.data(), c.sw, c.sh, c.sw};
    const int stride = c.look.width + 3;  // the words past each row must stay as they are
    std::vector<std::uint32_t> want(size_t(stride * c.look.height), 0xDEADBEEFu), got = want;
    bakeLookPerPixel(src, want.data(), stride, c.look);
    bakeLook(src, got.data(), stride, c.look);
    ASSERT_EQ(got, want);
    EXPECT_EQ(got[size_t(stride - 1)], 0xDEADBEEFu);
  }
}

}  // namespace
}  // namespace eng
