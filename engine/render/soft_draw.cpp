#include "engine/render/soft_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/render_component.h"

namespace eng {
namespace {

// Two lanes of 8-bit channels (0x00XX00YY) mixed by f/256.
inline std::uint32_t mix2(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
  return ((p * (256 - f) + q * f) >> 8) & 0x00FF00FFu;
}
// RGBA32 texels as read little-endian: R in the low byte, A in the high one.
inline std::uint32_t mix(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
  return mix2(p & 0x00FF00FFu, q & 0x00FF00FFu, f) | (mix2((p >> 8) & 0x00FF00FFu, (q >> 8) & 0x00FF00FFu, f) << 8);
}

inline std::uint32_t scale255(std::uint32_t v, std::uint32_t m) { return (v * m * 257u + 32896u) >> 16; }

// The picture's pixels, for drawing on the CPU in place of SDL's blits.
struct Picture {
  std::uint32_t* px = nullptr;
  int stride = 0;
  SDL_Rect box{};  // the renderer's clip within the picture; may be empty
};

// False when the picture is not in memory, or the renderer maps drawing onto it in a way this does not follow.
bool picture(const DrawContext& ctx, Picture& p) {
  SDL_Surface* s = ctx.picture;
  if (!s || !ctx.sdl || !ctx.textures.software() || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s))
    return false;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(ctx.sdl, &sx, &sy);
  SDL_Rect view{};
  SDL_RenderGetViewport(ctx.sdl, &view);
  if (sx != 1 || sy != 1 || view.x != 0 || view.y != 0 || view.w != s->w || view.h != s->h) return false;
  p.box = {0, 0, s->w, s->h};
  if (SDL_RenderIsClipEnabled(ctx.sdl)) {
    SDL_Rect clip{};
    SDL_RenderGetClipRect(ctx.sdl, &clip);
    if (!SDL_IntersectRect(&p.box, &clip, &p.box)) p.box = {0, 0, 0, 0};
  }
  SDL_RenderFlush(ctx.sdl);  // whatever SDL still has queued lands first
  p.px = static_cast<std::uint32_t*>(s->pixels);
  p.stride = s->pitch / 4;
  return true;
}

// RGBA32 texels over ARGB8888 pixels, with the arithmetic of SDL's per-pixel alpha blitter for swapped red and
// blue (it shifts by 8 where 255 would be exact; matching it keeps the picture bit for bit). Written without
// branches so the compiler blends several pixels at once.
void overSwapped(std::uint32_t* __restrict d, const std::uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t s = src[i];
    const std::uint32_t alpha = s >> 24;
    std::uint32_t s1 = s & 0xFF00FFu;
    s1 = (s1 >> 16) | (s1 << 16);
    s &= 0xFF00u;
    const std::uint32_t was = d[i];
    std::uint32_t dalpha = was >> 24, d1 = was & 0xFF00FFu, dg = was & 0xFF00u;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xFF00FFu;
    dg = (dg + ((s - dg) * alpha >> 8)) & 0xFF00u;
    dalpha = alpha + (dalpha * (alpha ^ 0xFFu) >> 8);
    const std::uint32_t mixed = d1 | dg | (dalpha << 24), opaque = 0xFF000000u | s | s1;
    d[i] = alpha == 0 ? was : alpha == 255 ? opaque : mixed;
  }
}

// RGBA32 texels copied as ARGB8888 pixels.
void copySwapped(std::uint32_t* __restrict d, const std::uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t s = src[i];
    d[i] = (s & 0xFF00FF00u) | ((s & 0xFFu) << 16) | ((s >> 16) & 0xFFu);
  }
}

// ARGB8888 pixels over others, with the arithmetic of SDL's ARGB-to-ARGB blitter: each channel's two products
// shifted by 8 separately, the source alpha weighted by 255.
void overArgb(std::uint32_t* __restrict d, const std::uint32_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t s = src[i], was = d[i], a = s >> 24, na = a ^ 0xFFu;
    auto lane = [&](int shift, std::uint32_t m) {
      return std::min(255u, ((((s >> shift) & 0xFFu) * m) >> 8) + ((((was >> shift) & 0xFFu) * na) >> 8));
    };
    const std::uint32_t mixed = (lane(24, 255) << 24) | (lane(16, a) << 16) | (lane(8, a) << 8) | lane(0, a);
    d[i] = a == 0 ? was : a == 255 ? s : mixed;
  }
}

class Patch {
 public:
  static constexpr int kBand = 16;

  // False when nothing of [x0,x1) x [y0,y1) is visible.
  bool begin(const DrawContext& ctx, float x0, float y0, float x1, float y1) {
    SDL_Rect box{0, 0, ctx.width, ctx.height};
    if (SDL_RenderIsClipEnabled(ctx.sdl)) {
      SDL_Rect clip{};
      SDL_RenderGetClipRect(ctx.sdl, &clip);
      if (!SDL_IntersectRect(&box, &clip, &box)) return false;
    }
    bx0 = std::max(box.x, int(std::floor(x0)));
    bx1 = std::min(box.x + box.w, int(std::ceil(x1)));
    by0 = std::max(box.y, int(std::floor(y0)));
    by1 = std::min(box.y + box.h, int(std::ceil(y1)));
    if (bx1 <= bx0 || by1 <= by0) return false;
    bw = bx1 - bx0;
    bh = by1 - by0;
    pixels().assign(size_t(bw) * size_t(bh), 0);
    bands().assign(size_t((bh + kBand - 1) / kBand), Band{bw, 0});
    return true;
  }
  std::uint32_t* row(int y) { return pixels().data() + size_t(y - by0) * size_t(bw); }
  // Columns lo..hi-1 (patch columns) of screen row y were written.
  void touch(int y, int lo, int hi) {
    Band& b = bands()[size_t((y - by0) / kBand)];
    b.lo = std::min(b.lo, lo);
    b.hi = std::max(b.hi, hi);
    if (b.lo < b.hi) b.chunks |= chunkBits(lo, hi);
  }
  // Premultiplied pixels (accumulated by blending) back to straight alpha, for the texture.
  void unpremultiply() {
    for (size_t i = 0; i < bands().size(); ++i) {
      const Band& b = bands()[i];
      for (int r = int(i) * kBand; r < std::min(bh, int(i + 1) * kBand); ++r) {
        std::uint32_t* p = pixels().data() + size_t(r) * size_t(bw);
        for (int c = b.lo; c < b.hi; ++c) {
          const std::uint32_t v = p[c], a = v >> 24;
          if (a == 0 || a == 255) continue;
          auto un = [a](std::uint32_t x) { return std::min(255u, (x * 255u + a / 2) / a); };
          p[c] = (a << 24) | (un((v >> 16) & 0xFFu) << 16) | (un((v >> 8) & 0xFFu) << 8) | un(v & 0xFFu);
        }
      }
    }
  }
  bool finish(const DrawContext& ctx) {
    Picture pic;
    if (picture(ctx, pic)) {
      // Blended straight into the picture, as SDL would blit the patch.
      for (size_t i = 0; i < bands().size(); ++i) {
        const int r0 = int(i) * kBand, rows = std::min(kBand, bh - r0);
        runs(bands()[i], [&](int lo, int hi) {
          const int x0 = std::max(bx0 + lo, pic.box.x), x1 = std::min(bx0 + hi, pic.box.x + pic.box.w);
          const int y0 = std::max(by0 + r0, pic.box.y), y1 = std::min(by0 + r0 + rows, pic.box.y + pic.box.h);
          for (int y = y0; y < y1; ++y) {
            if (x1 <= x0) break;
            overArgb(pic.px + size_t(y) * size_t(pic.stride) + x0,
                     pixels().data() + size_t(y - by0) * size_t(bw) + (x0 - bx0), x1 - x0);
          }
        });
      }
      return true;
    }
    const Texture patch = ctx.textures.scratch(ctx.width, ctx.height);
    if (!patch) return false;
    // All uploads first, then the copies: the patch is uploaded while no queued draw still reads it.
    bool ok = true;
    for (size_t i = 0; i < bands().size(); ++i) {
      const int r0 = int(i) * kBand, rows = std::min(kBand, bh - r0);
      runs(bands()[i], [&](int lo, int hi) {
        const SDL_Rect from{lo, r0, hi - lo, rows};
        if (SDL_UpdateTexture(patch.sdl, &from, pixels().data() + size_t(r0) * size_t(bw) + size_t(lo), bw * 4) != 0)
          ok = false;
      });
    }
    if (!ok) return false;
    for (size_t i = 0; i < bands().size(); ++i) {
      const int r0 = int(i) * kBand, rows = std::min(kBand, bh - r0);
      runs(bands()[i], [&](int lo, int hi) {
        const SDL_Rect from{lo, r0, hi - lo, rows}, to{bx0 + lo, by0 + r0, hi - lo, rows};
        SDL_RenderCopy(ctx.sdl, patch.sdl, &from, &to);
      });
    }
    return true;
  }

  int bx0 = 0, bx1 = 0, by0 = 0, by1 = 0, bw = 0, bh = 0;

 private:
  // Columns in chunks: a band remembers which it wrote, so the clear inside a ring is not sent.
  static constexpr int kChunk = 32;
  struct Band {
    int lo, hi;
    std::uint64_t chunks = 0;  // bit i: columns [i * chunk, (i + 1) * chunk) touched
  };
  int chunk() const { return std::max(kChunk, (bw + 63) / 64); }
  std::uint64_t chunkBits(int lo, int hi) const {
    const int k = chunk(), a = lo / k, b = (hi - 1) / k;
    const std::uint64_t upTo = b >= 63 ? ~0ull : ((1ull << (b + 1)) - 1);
    return upTo & ~((1ull << a) - 1);
  }
  // Runs of touched chunks of a band, as column ranges clipped to the band's written range.
  template <class F>
  void runs(const Band& b, F&& f) const {
    const int k = chunk();
    int i = 0;
    while (i < 64) {
      if (!((b.chunks >> i) & 1u)) {
        ++i;
        continue;
      }
      int j = i;
      while (j < 64 && ((b.chunks >> j) & 1u)) ++j;
      const int lo = std::max(b.lo, i * k), hi = std::min(b.hi, j * k);
      if (hi > lo) f(lo, hi);
      i = j;
    }
  }
  static std::vector<std::uint32_t>& pixels() {
    thread_local std::vector<std::uint32_t> v;
    return v;
  }
  static std::vector<Band>& bands() {
    thread_local std::vector<Band> v;
    return v;
  }
};

TextureCache::Texels cpuPixels(const DrawContext& ctx, const Texture& tex) {
  const TextureCache::Texels src = ctx.textures.pixels(tex);
  if (!src || src.width <= 0 || src.height <= 0 || src.width > 16384 || src.height > 16384) return {};
  return src;
}

}  // namespace

bool drawTransformedSoft(const DrawContext& ctx, const Texture& tex, Vec2 origin, Vec2 ex, Vec2 ey, Rgba8 mod) {
  if (!ctx.textures.software() || !tex) return false;
  const TextureCache::Texels src = cpuPixels(ctx, tex);
  if (!src) return false;
  const float W = float(src.width), H = float(src.height);
  const float det = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(det) < 1e-6f) return true;  // no area: nothing to draw

  const Vec2 corners[4] = {origin, origin + ex, origin + ex + ey, origin + ey};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  Patch patch;
  if (!patch.begin(ctx, x0, y0, x1, y1)) return true;
  const int bx0 = patch.bx0, bw = patch.bw;

  // Screen -> texel: t = M (p - origin), M the inverse of [ex/W ey/H]. Samples sit at pixel centres and read
  // the texels round (t - 0.5), as linear filtering does.
  const float ia = ey.y / det * W, ib = -ey.x / det * W;  // texel x per screen x, per screen y
  const float ic = -ex.y / det * H, id = ex.x / det * H;  // texel y per screen x, per screen y
  constexpr float kOne = 65536.f;
  const std::int32_t dux = std::int32_t(std::lround(ia * kOne)), dvx = std::int32_t(std::lround(ic * kOne));

  const std::uint32_t* texels = src.px;
  const int stride = src.stride, tw = src.width, th = src.height;
  // Taps beyond the texture repeat its edge, and the shape ends sharply at its border, as SDL's linear
  // scaling does.
  auto texel = [&](int x, int y) { return texels[std::clamp(y, 0, th - 1) * stride + std::clamp(x, 0, tw - 1)]; };
  const bool plain = mod == Rgba8{255, 255, 255, 255};
  const std::int32_t uMin = -32768, uMax = tw * 65536 - 32768, vMin = -32768, vMax = th * 65536 - 32768;

  for (int y = patch.by0; y < patch.by1; ++y) {
    const float py = float(y) + 0.5f - origin.y;
    // Texel position of the row's first pixel centre, minus the half texel of linear filtering.
    const float fx = float(bx0) + 0.5f - origin.x;
    const float u0 = ia * fx + ib * py - 0.5f, v0 = ic * fx + id * py - 0.5f;
    // Columns whose pixel centres fall inside the shape: -0.5 <= u < W - 0.5, the same for v.
    float lo = 0, hi = float(bw);
    auto limit = [&](float s0, float ds, float mn, float mx) {
      if (std::fabs(ds) < 1e-9f) {
        if (s0 < mn || s0 >= mx) hi = lo;
        return;
      }
      float a = (mn - s0) / ds, b = (mx - s0) / ds;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    };
    limit(u0, ia, -0.5f, W - 0.5f);
    limit(v0, ic, -0.5f, H - 0.5f);
    if (hi <= lo) continue;
    const int c0 = std::max(0, int(std::floor(lo))), c1 = std::min(bw, int(std::ceil(hi)) + 1);
    std::int32_t u = std::int32_t(std::lround((u0 + ia * float(c0)) * kOne));
    std::int32_t v = std::int32_t(std::lround((v0 + ic * float(c0)) * kOne));
    std::uint32_t* out = patch.row(y);
    int wlo = bw, whi = 0;
    for (int c = c0; c < c1; ++c, u += dux, v += dvx) {
      if (u < uMin || u >= uMax || v < vMin || v >= vMax) continue;
      const int ix = u >> 16, iy = v >> 16;
      std::uint32_t p00, p10, p01, p11;
      if (ix >= 0 && iy >= 0 && ix + 1 < tw && iy + 1 < th) {
        const std::uint32_t* t = texels + iy * stride + ix;
        p00 = t[0];
        p10 = t[1];
        p01 = t[stride];
        p11 = t[stride + 1];
      } else {
        p00 = texel(ix, iy);
        p10 = texel(ix + 1, iy);
        p01 = texel(ix, iy + 1);
        p11 = texel(ix + 1, iy + 1);
      }
      if (((p00 | p10 | p01 | p11) >> 24) == 0) continue;  // all clear: most of a ring or a glow
      const std::uint32_t fu = std::uint32_t(u >> 8) & 0xFFu, fv = std::uint32_t(v >> 8) & 0xFFu;
      const std::uint32_t px = mix(mix(p00, p10, fu), mix(p01, p11, fu), fv);
      std::uint32_t r = px & 0xFFu, g = (px >> 8) & 0xFFu, b = (px >> 16) & 0xFFu, a = px >> 24;
      if (!plain) {
        r = scale255(r, mod.r);
        g = scale255(g, mod.g);
        b = scale255(b, mod.b);
        a = scale255(a, mod.a);
      }
      if (a == 0) continue;
      out[c] = (a << 24) | (r << 16) | (g << 8) | b;
      if (c > whi + Patch::kBand) {  // a gap (inside a ring): the part so far is its own run
        if (whi > wlo) patch.touch(y, wlo, whi);
        wlo = c;
      }
      wlo = std::min(wlo, c);
      whi = c + 1;
    }
    if (whi > wlo) patch.touch(y, wlo, whi);
  }
  return patch.finish(ctx);
}

bool drawTrianglesSoft(const DrawContext& ctx, const Texture& tex, const std::vector<SDL_Vertex>& verts,
                       const std::vector<int>& idx) {
  if (!ctx.textures.software()) return false;
  TextureCache::Texels src;
  if (tex) {
    src = cpuPixels(ctx, tex);
    if (!src) return false;
  }
  if (verts.empty() || idx.size() < 3) return true;
  float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : verts) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  Patch patch;
  if (!patch.begin(ctx, x0, y0, x1, y1)) return true;

  const std::uint32_t* texels = src.px;
  const int stride = src ? src.stride : 0, tw = src ? src.width : 1, th = src ? src.height : 1;
  auto texel = [&](int x, int y) { return texels[std::clamp(y, 0, th - 1) * stride + std::clamp(x, 0, tw - 1)]; };

  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const SDL_Vertex* v[3] = {&verts[size_t(idx[t])], &verts[size_t(idx[t + 1])], &verts[size_t(idx[t + 2])]};
    const float ax = v[0]->position.x, ay = v[0]->position.y;
    const float e1x = v[1]->position.x - ax, e1y = v[1]->position.y - ay;
    const float e2x = v[2]->position.x - ax, e2y = v[2]->position.y - ay;
    const float area = e1x * e2y - e1y * e2x;
    if (std::fabs(area) < 1e-6f) continue;
    // Barycentric weights of v1 and v2 as linear functions of the pixel centre: w = gx * x + gy * y + g0.
    const float inv = 1.f / area;
    const float w1x = e2y * inv, w1y = -e2x * inv, w2x = -e1y * inv, w2y = e1x * inv;
    auto attr = [&](float a0, float a1, float a2, float& dx, float& dy) {
      dx = (a1 - a0) * w1x + (a2 - a0) * w2x;
      dy = (a1 - a0) * w1y + (a2 - a0) * w2y;
    };
    // Attributes: texel u, v (minus the half texel of linear filtering) and the colour, 0..255.
    float base[6], ddx[6], ddy[6];
    auto attrsOf = [&](const SDL_Vertex& p, float out[6]) {
      out[0] = p.tex_coord.x * float(tw) - 0.5f;
      out[1] = p.tex_coord.y * float(th) - 0.5f;
      out[2] = float(p.color.r);
      out[3] = float(p.color.g);
      out[4] = float(p.color.b);
      out[5] = float(p.color.a);
    };
    float a0[6], a1[6], a2[6];
    attrsOf(*v[0], a0);
    attrsOf(*v[1], a1);
    attrsOf(*v[2], a2);
    for (int k = 0; k < 6; ++k) {
      attr(a0[k], a1[k], a2[k], ddx[k], ddy[k]);
      base[k] = a0[k];
    }
    float tx0 = std::min({ax, ax + e1x, ax + e2x}), tx1 = std::max({ax, ax + e1x, ax + e2x});
    float ty0 = std::min({ay, ay + e1y, ay + e2y}), ty1 = std::max({ay, ay + e1y, ay + e2y});
    const int r0 = std::max(patch.by0, int(std::floor(ty0))), r1 = std::min(patch.by1, int(std::ceil(ty1)));
    const int cMin = std::max(patch.bx0, int(std::floor(tx0))), cMax = std::min(patch.bx1, int(std::ceil(tx1)));
    if (r1 <= r0 || cMax <= cMin) continue;
    for (int y = r0; y < r1; ++y) {
      const float py = float(y) + 0.5f - ay;
      // w1, w2 and 1 - w1 - w2 are all >= 0 inside: each bounds the pixel centre's x on this row.
      float lo = float(cMin) + 0.5f - ax, hi = float(cMax) - 0.5f - ax;  // relative x of the first/last centre
      auto limit = [&](float gx, float c) {                              // gx * x + c >= 0
        if (std::fabs(gx) < 1e-12f) {
          if (c < 0) hi = lo - 1;
          return;
        }
        const float b = -c / gx;
        if (gx > 0) lo = std::max(lo, b);
        else hi = std::min(hi, b);
      };
      limit(w1x, w1y * py);
      limit(w2x, w2y * py);
      limit(-(w1x + w2x), 1.f - (w1y + w2y) * py);
      if (hi < lo) continue;
      const int c0 = std::max(cMin, int(std::ceil(lo + ax - 0.5f))),
                c1 = std::min(cMax, int(std::floor(hi + ax - 0.5f)) + 1);
      if (c1 <= c0) continue;
      const float px0 = float(c0) + 0.5f - ax;
      float at[6];
      for (int k = 0; k < 6; ++k) at[k] = base[k] + ddx[k] * px0 + ddy[k] * py;
      std::uint32_t* out = patch.row(y) - patch.bx0;
      for (int c = c0; c < c1; ++c) {
        std::uint32_t r, g, b, a;
        const float cr = at[2], cg = at[3], cb = at[4], ca = at[5];
        if (texels) {
          const float fu = std::floor(at[0]), fv = std::floor(at[1]);
          const int ix = int(fu), iy = int(fv);
          const std::uint32_t ffu = std::uint32_t((at[0] - fu) * 256.f), ffv = std::uint32_t((at[1] - fv) * 256.f);
          std::uint32_t p00, p10, p01, p11;
          if (ix >= 0 && iy >= 0 && ix + 1 < tw && iy + 1 < th) {
            const std::uint32_t* tp = texels + iy * stride + ix;
            p00 = tp[0];
            p10 = tp[1];
            p01 = tp[stride];
            p11 = tp[stride + 1];
          } else {
            p00 = texel(ix, iy);
            p10 = texel(ix + 1, iy);
            p01 = texel(ix, iy + 1);
            p11 = texel(ix + 1, iy + 1);
          }
          const std::uint32_t px = mix(mix(p00, p10, std::min(ffu, 256u)), mix(p01, p11, std::min(ffu, 256u)),
                                       std::min(ffv, 256u));
          r = std::uint32_t(float(px & 0xFFu) * cr * (1.f / 255.f) + 0.5f);
          g = std::uint32_t(float((px >> 8) & 0xFFu) * cg * (1.f / 255.f) + 0.5f);
          b = std::uint32_t(float((px >> 16) & 0xFFu) * cb * (1.f / 255.f) + 0.5f);
          a = std::uint32_t(float(px >> 24) * ca * (1.f / 255.f) + 0.5f);
        } else {
          r = std::uint32_t(cr + 0.5f);
          g = std::uint32_t(cg + 0.5f);
          b = std::uint32_t(cb + 0.5f);
          a = std::uint32_t(ca + 0.5f);
        }
        for (int k = 0; k < 6; ++k) at[k] += ddx[k];
        if (a == 0) continue;
        a = std::min(a, 255u);
        // Premultiplied "over" onto what earlier triangles of this drawing left here.
        const std::uint32_t d = out[c], keep = 255 - a;
        auto ch = [&](std::uint32_t s, int shift) {
          return std::min(255u, scale255(std::min(s, 255u), a) + scale255((d >> shift) & 0xFFu, keep));
        };
        out[c] = (std::min(255u, a + scale255(d >> 24, keep)) << 24) | (ch(r, 16) << 16) | (ch(g, 8) << 8) | ch(b, 0);
      }
      patch.touch(y, c0 - patch.bx0, c1 - patch.bx0);
    }
  }
  patch.unpremultiply();
  return patch.finish(ctx);
}

}  // namespace eng

namespace eng {

bool blitSoft(const DrawContext& ctx, const Texture& tex, const SDL_Rect& src, int x, int y, bool blend) {
  const TextureCache::Texels t = cpuPixels(ctx, tex);
  if (!t) return false;
  Picture pic;
  if (!picture(ctx, pic)) return false;
  // The source within the texture, then the destination within the clip; each cut moves the other.
  int sx0 = std::max(src.x, 0), sy0 = std::max(src.y, 0);
  int sx1 = std::min(src.x + src.w, t.width), sy1 = std::min(src.y + src.h, t.height);
  const int dx = x - src.x, dy = y - src.y;  // picture position minus texel position
  sx0 = std::max(sx0, pic.box.x - dx);
  sy0 = std::max(sy0, pic.box.y - dy);
  sx1 = std::min(sx1, pic.box.x + pic.box.w - dx);
  sy1 = std::min(sy1, pic.box.y + pic.box.h - dy);
  if (sx1 <= sx0 || sy1 <= sy0) return true;
  const TextureCache::Runs* runs = blend ? ctx.textures.runs(tex) : nullptr;
  for (int sy = sy0; sy < sy1; ++sy) {
    const std::uint32_t* from = t.px + size_t(sy) * size_t(t.stride);
    std::uint32_t* to = pic.px + size_t(sy + dy) * size_t(pic.stride);  // to[sx + dx] is texel sx's pixel
    if (!blend) {
      copySwapped(to + (sx0 + dx), from + sx0, sx1 - sx0);
    } else if (runs) {
      for (std::uint32_t k = runs->row[size_t(sy)]; k < runs->row[size_t(sy) + 1]; k += 2) {
        const int lo = std::max(sx0, int(runs->x[k])), hi = std::min(sx1, int(runs->x[k + 1]));
        if (hi > lo) overSwapped(to + (lo + dx), from + lo, hi - lo);
      }
    } else {
      overSwapped(to + (sx0 + dx), from + sx0, sx1 - sx0);
    }
  }
  return true;
}

}  // namespace eng
