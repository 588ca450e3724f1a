#include "engine/render/bake.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Where each picture column samples the texture: the two texel columns and the weight of the second (0..255).
struct Columns {
  std::vector<int> x0, x1;
  std::vector<unsigned> fx;
};

void columnsOf(const TextureCache::Texels& src, const TextureCache::Look& look, Columns& c) {
  const int sw = src.width, dw = look.width;
  const float kx = float(sw) / float(dw);
  c.x0.resize(size_t(dw));
  c.x1.resize(size_t(dw));
  c.fx.resize(size_t(dw));
  for (int x = 0; x < dw; ++x) {
    const int xs = look.flipX ? dw - 1 - x : x;
    const float u = std::clamp((float(xs) + 0.5f) * kx - 0.5f, 0.f, float(sw - 1));
    c.x0[size_t(x)] = int(u);
    c.x1[size_t(x)] = std::min(sw - 1, int(u) + 1);
    c.fx[size_t(x)] = unsigned((u - float(int(u))) * 256.f);
  }
}

// The texture row a picture row samples, the next one, and the weight of the next one (0..255).
struct RowTaps {
  int y0, y1;
  unsigned fy;
};
RowTaps rowOf(const TextureCache::Texels& src, const TextureCache::Look& look, int y) {
  const int sh = src.height, dh = look.height;
  const float ky = float(sh) / float(dh);
  const int ys = look.flipY ? dh - 1 - y : y;
  const float v = std::clamp((float(ys) + 0.5f) * ky - 0.5f, 0.f, float(sh - 1));
  const int y0 = int(v);
  return {y0, std::min(sh - 1, y0 + 1), unsigned((v - float(y0)) * 256.f)};
}

using Lut = std::uint8_t[4][256];
void lutOf(const TextureCache::Look& look, Lut& lut) {
  const std::uint8_t mods[4] = {look.mod.r, look.mod.g, look.mod.b, look.mod.a};
  for (int ch = 0; ch < 4; ++ch)
    for (unsigned v = 0; v < 256; ++v) lut[ch][v] = std::uint8_t((v * mods[ch] + 127) / 255);
}

const std::uint8_t* rowBytes(const TextureCache::Texels& src, int y) {
  return reinterpret_cast<const std::uint8_t*>(src.px + size_t(y) * size_t(src.stride));
}

}  // namespace

void bakeLookPerPixel(const TextureCache::Texels& src, std::uint32_t* dst, int dstStride,
                      const TextureCache::Look& look) {
  Columns cols;
  columnsOf(src, look, cols);
  Lut lut;
  lutOf(look, lut);
  for (int y = 0; y < look.height; ++y) {
    const RowTaps t = rowOf(src, look, y);
    const std::uint8_t *r0 = rowBytes(src, t.y0), *r1 = rowBytes(src, t.y1);
    auto* out = reinterpret_cast<std::uint8_t*>(dst + size_t(y) * size_t(dstStride));
    for (int x = 0; x < look.width; ++x) {
      const unsigned fx = cols.fx[size_t(x)];
      const std::uint8_t *a = r0 + cols.x0[size_t(x)] * 4, *b = r0 + cols.x1[size_t(x)] * 4,
                         *c = r1 + cols.x0[size_t(x)] * 4, *d = r1 + cols.x1[size_t(x)] * 4;
      for (int ch = 0; ch < 4; ++ch) {
        const unsigned top = a[ch] * (256 - fx) + b[ch] * fx, bottom = c[ch] * (256 - fx) + d[ch] * fx;
        out[x * 4 + ch] = lut[ch][(top * (256 - t.fy) + bottom * t.fy + 32768) >> 16];
      }
    }
  }
}

// The same sums in two passes, each a plain loop the compiler runs on several channels at once: texture rows mixed
// across (kept while the next picture row still samples them), then the two rows mixed down, then the
// modulation, only for the channels it changes.
void bakeLook(const TextureCache::Texels& src, std::uint32_t* dst, int dstStride, const TextureCache::Look& look) {
  const int dw = look.width, n = dw * 4;
  thread_local Columns cols;
  columnsOf(src, look, cols);
  Lut lut;
  lutOf(look, lut);
  const std::uint8_t mods[4] = {look.mod.r, look.mod.g, look.mod.b, look.mod.a};
  auto modulate = [&](std::uint8_t* out) {
    for (int ch = 0; ch < 4; ++ch)
      if (mods[ch] != 255)  // 255 leaves every value as it is
        for (int i = ch; i < n; i += 4) out[i] = lut[ch][out[i]];
  };
  // Texture row y mixed across: 16 bits a channel (at most 255 * 256).
  thread_local std::vector<std::uint16_t> across[2];
  int held[2] = {-1, -1};
  // Picture columns that are the texture's own (a layer that keeps its width): each takes its texel whole.
  bool ownColumns = src.width == dw;
  for (int x = 0; x < dw && ownColumns; ++x) ownColumns = cols.x0[size_t(x)] == x && cols.fx[size_t(x)] == 0;
  auto mixAcross = [&](int y, std::vector<std::uint16_t>& out) {
    out.resize(size_t(n));
    const std::uint8_t* r = rowBytes(src, y);
    for (int x = 0; x < dw; ++x) {
      const unsigned fx = cols.fx[size_t(x)];
      const std::uint8_t *a = r + cols.x0[size_t(x)] * 4, *b = r + cols.x1[size_t(x)] * 4;
      for (int ch = 0; ch < 4; ++ch) out[size_t(x * 4 + ch)] = std::uint16_t(a[ch] * (256 - fx) + b[ch] * fx);
    }
  };
  auto rowMixedAcross = [&](int y) -> const std::uint16_t* {
    for (int k = 0; k < 2; ++k)
      if (held[k] == y) return across[k].data();
    return nullptr;
  };
  for (int y = 0; y < look.height; ++y) {
    const RowTaps t = rowOf(src, look, y);
    auto* out = reinterpret_cast<std::uint8_t*>(dst + size_t(y) * size_t(dstStride));
    if (ownColumns) {
      // Across, each column is its own texel times 256, so the general sum below is 256 times this one: the
      // same bytes, in sums that fit 16 bits.
      const std::uint8_t *r0 = rowBytes(src, t.y0), *r1 = rowBytes(src, t.y1);
      const std::uint16_t fy = std::uint16_t(t.fy), gy = std::uint16_t(256 - t.fy);
      for (int i = 0; i < n; ++i)
        out[i] = std::uint8_t(std::uint16_t(std::uint16_t(r0[i] * gy) + std::uint16_t(r1[i] * fy) + 128) >> 8);
      modulate(out);
      continue;
    }
    // A held row still sampled stays; a missing one goes into the slot the other tap does not use.
    for (int want : {t.y0, t.y1}) {
      if (rowMixedAcross(want)) continue;
      const int other = want == t.y0 ? t.y1 : t.y0;
      const int slot = held[0] == other ? 1 : 0;
      mixAcross(want, across[slot]);
      held[slot] = want;
    }
    const std::uint16_t *top = rowMixedAcross(t.y0), *bottom = rowMixedAcross(t.y1);
    const unsigned fy = t.fy, gy = 256 - fy;
    for (int i = 0; i < n; ++i) out[i] = std::uint8_t((unsigned(top[i]) * gy + unsigned(bottom[i]) * fy + 32768) >> 16);
    modulate(out);
  }
}

}  // namespace eng
