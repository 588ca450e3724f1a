#include "engine/render/render_component.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/soft_draw.h"

namespace eng {
namespace {

// Render components enrol themselves when constructed (copies included), so the Renderer finds them in
// creation order without searching every object's components each frame. Slots of destroyed ones become
// holes until the next collect() packs the list.
struct Registry {
  std::vector<RenderComponent*> items;
  size_t holes = 0;
};
thread_local Registry gRegistry;

SDL_Color toSdl(Color c) {
  auto b = [](float v) { return Uint8(std::lround(clamp01(v) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

void RenderComponent::pack() {
  auto& reg = gRegistry;
  size_t w = 0;
  for (auto* c : reg.items)
    if (c) {
      c->slot_ = w;
      reg.items[w++] = c;
    }
  reg.items.resize(w);
  reg.holes = 0;
}

void RenderComponent::enrol() {
  auto& reg = gRegistry;
  // Runs without drawing (headless) never collect: pack here before the list would grow, once holes are a fair
  // part of it, so that replacing renderers all the time keeps its room.
  if (reg.items.size() == reg.items.capacity() && reg.holes * 8 >= reg.items.size() && reg.holes > 0) pack();
  slot_ = reg.items.size();
  reg.items.push_back(this);
}

void RenderComponent::unenrol() {
  if (slot_ < gRegistry.items.size() && gRegistry.items[slot_] == this) {
    gRegistry.items[slot_] = nullptr;
    ++gRegistry.holes;
  }
}

RenderComponent::RenderComponent() { enrol(); }

RenderComponent::RenderComponent(const RenderComponent& o)
    : Component(o), visible(o.visible), sortingOrder(o.sortingOrder) {
  enrol();
}

RenderComponent& RenderComponent::operator=(const RenderComponent& o) {
  if (this == &o) return *this;
  Component::operator=(o);
  visible = o.visible;
  sortingOrder = o.sortingOrder;
  unenrol();
  enrol();
  return *this;
}

RenderComponent::~RenderComponent() { unenrol(); }

void RenderComponent::reserveMore(size_t more) { gRegistry.items.reserve(gRegistry.items.size() + more); }

void RenderComponent::collect(std::vector<RenderComponent*>& out) {
  auto& reg = gRegistry;
  if (reg.holes > 64 && reg.holes * 2 > reg.items.size()) pack();
  for (auto* c : reg.items)
    if (c) out.push_back(c);
}

bool RenderComponent::shouldDraw(const Engine& e) const {
  return visible && isActiveAndEnabled() && &engine() == &e && !gameObject().isTemplate();
}

Texture DrawContext::texture(std::string_view path) const { return textures.get(engine.resources(), path); }

// ---- quads with repeating UVs ----

namespace {

struct Span {
  float s0, s1;    // position along the edge, 0..1
  float tc0, tc1;  // texture coordinate inside one repeat, 0..1
};

// Cuts the UV range a..b (mapped onto 0..1 of an edge) at every whole number.
void spans(float a, float b, std::vector<Span>& out) {
  out.clear();
  if (std::fabs(b - a) < 1e-6f) {
    const float f = a - std::floor(a);
    out.push_back({0, 1, f, f});
    return;
  }
  const float lo = std::min(a, b), hi = std::max(a, b);
  // A pathological tiling would cost a quad per repeat; beyond this the texture is stretched once.
  if (hi - lo > 256) {
    out.push_back({0, 1, 0, 1});
    return;
  }
  for (float k = std::floor(lo); k < hi; k += 1) {
    const float x0 = std::max(lo, k), x1 = std::min(hi, k + 1);
    if (x1 - x0 < 1e-6f) continue;
    // Walk in the direction a -> b so s increases along the edge.
    out.push_back({(x0 - a) / (b - a), (x1 - a) / (b - a), x0 - k, x1 - k});
  }
  if (b < a) std::reverse(out.begin(), out.end());
}

float clampTc(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Untextured geometry blends by the renderer's draw blend mode, which anyone may have left at "none": alpha in
// the vertex colours must always blend.
void geometry(const DrawContext& ctx, const Texture& tex, const std::vector<SDL_Vertex>& verts,
              const std::vector<int>& idx) {
  if (verts.empty()) return;
  if (drawTrianglesSoft(ctx, tex, verts, idx)) return;
  SDL_BlendMode prev = SDL_BLENDMODE_NONE;
  if (!tex) {
    SDL_GetRenderDrawBlendMode(ctx.sdl, &prev);
    SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(ctx.sdl, tex.sdl, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
  if (!tex) SDL_SetRenderDrawBlendMode(ctx.sdl, prev);
}

}  // namespace

namespace {

// An upright textured quad drawn as one blit per tile. The software renderer copies rectangles several times
// faster than it fills triangles (a full-screen scrolling layer costs 18 ms as geometry at 540x960).
// Returns false when the quad is turned or mirrored on screen; geometry draws those.
bool blitTiles(const DrawContext& ctx, const Texture& tex, const Vec2 c[4], Vec2 uv0, Vec2 uv1, SDL_Color sc,
               const std::vector<Span>& us, const std::vector<Span>& vs) {
  if (uv1.x < uv0.x || uv1.y < uv0.y || tex.width <= 0 || tex.height <= 0) return false;
  const Vec2 p0 = ctx.toScreen(c[0]), p1 = ctx.toScreen(c[1]), p3 = ctx.toScreen(c[3]);
  constexpr float kStraight = 1e-3f;
  if (std::fabs(p1.y - p0.y) > kStraight || std::fabs(p3.x - p0.x) > kStraight || p1.x <= p0.x || p3.y >= p0.y)
    return false;
  const float W = float(tex.width), H = float(tex.height);
  // A large layer with a steady tint blits much faster with the tint baked into its pixels.
  Texture use = tex;
  constexpr float kLarge = 128 * 128;
  if ((p1.x - p0.x) * (p0.y - p3.y) > kLarge) {
    TextureCache::Look look;
    look.mod = {sc.r, sc.g, sc.b, sc.a};
    look.width = tex.width;
    look.height = tex.height;
    const Texture baked = ctx.textures.baked(tex, look);
    if (baked.sdl != tex.sdl) {
      use = baked;
      sc = {255, 255, 255, 255};
    }
  }
  Uint8 r0 = 255, g0 = 255, b0 = 255, a0 = 255;
  SDL_GetTextureColorMod(use.sdl, &r0, &g0, &b0);
  SDL_GetTextureAlphaMod(use.sdl, &a0);
  SDL_SetTextureColorMod(use.sdl, sc.r, sc.g, sc.b);
  SDL_SetTextureAlphaMod(use.sdl, sc.a);
  // Unmodulated 1:1 tiles can be blended on the CPU (SDL's blend, without its per-pixel cost on clear texels).
  const bool plain = sc.r == 255 && sc.g == 255 && sc.b == 255 && sc.a == 255;
  SDL_Rect prevClip{};
  const bool hadClip = SDL_RenderIsClipEnabled(ctx.sdl);
  if (hadClip) SDL_RenderGetClipRect(ctx.sdl, &prevClip);

  // One axis of a tile: the screen range [a, b) shows texels [t0, t1). The source must be whole texels, so it
  // is widened to them, the destination widened by as much, and the clip keeps the tile to [a, b).
  struct Axis {
    int src0, src1, dst0, dst1, clip0, clip1;
  };
  auto axis = [](float a, float b, float t0, float t1, float size) {
    Axis ax{};
    ax.clip0 = int(std::lround(a));
    ax.clip1 = int(std::lround(b));
    t0 = std::clamp(t0, 0.f, size);
    t1 = std::clamp(t1, 0.f, size);
    ax.src0 = int(std::floor(t0));
    ax.src1 = std::max(ax.src0 + 1, int(std::ceil(t1)));
    if (ax.src1 > int(size)) {  // a degenerate range at the far edge: its last texel
      ax.src1 = int(size);
      ax.src0 = ax.src1 - 1;
    }
    const float k = t1 - t0 > 1e-4f ? (b - a) / (t1 - t0) : (b - a);
    if (std::fabs(k - 1) * (t1 - t0) < 0.5f) {
      // Within half a pixel of the texture's own size: copy 1:1 (SDL scales through temporary surfaces).
      ax.dst0 = int(std::lround(a - (t0 - float(ax.src0))));
      ax.dst1 = ax.dst0 + (ax.src1 - ax.src0);
      return ax;
    }
    ax.dst0 = int(std::floor(a - (t0 - float(ax.src0)) * k));
    ax.dst1 = int(std::ceil(b + (float(ax.src1) - t1) * k));
    return ax;
  };
  for (const Span& v : vs) {
    // Screen y runs down while v runs up: v.s1 is the tile's top edge, and texture rows count from the top.
    const float yTop = p0.y + (p3.y - p0.y) * v.s1, yBottom = p0.y + (p3.y - p0.y) * v.s0;
    const Axis ay = axis(yTop, yBottom, (1 - v.tc1) * H, (1 - v.tc0) * H, H);
    if (ay.clip1 <= ay.clip0) continue;
    for (const Span& u : us) {
      const Axis ax = axis(p0.x + (p1.x - p0.x) * u.s0, p0.x + (p1.x - p0.x) * u.s1, u.tc0 * W, u.tc1 * W, W);
      if (ax.clip1 <= ax.clip0) continue;
      SDL_Rect clip{ax.clip0, ay.clip0, ax.clip1 - ax.clip0, ay.clip1 - ay.clip0};
      if (hadClip && !SDL_IntersectRect(&clip, &prevClip, &clip)) continue;
      const SDL_Rect src{ax.src0, ay.src0, ax.src1 - ax.src0, ay.src1 - ay.src0};
      const SDL_Rect dst{ax.dst0, ay.dst0, ax.dst1 - ax.dst0, ay.dst1 - ay.dst0};
      SDL_RenderSetClipRect(ctx.sdl, &clip);
      if (plain && dst.w == src.w && dst.h == src.h && blitSoft(ctx, use, src, dst.x, dst.y, true)) continue;
      SDL_RenderCopy(ctx.sdl, use.sdl, &src, &dst);
    }
  }
  SDL_RenderSetClipRect(ctx.sdl, hadClip ? &prevClip : nullptr);
  SDL_SetTextureColorMod(use.sdl, r0, g0, b0);
  SDL_SetTextureAlphaMod(use.sdl, a0);
  return true;
}

}  // namespace

void drawTiledQuad(const DrawContext& ctx, const Texture& tex, const Vec2 c[4], Vec2 uv0, Vec2 uv1, Color col) {
  const SDL_Color sc = toSdl(col);
  if (sc.a == 0) return;
  const Vec2 o = c[0], ex = c[1] - c[0], ey = c[3] - c[0];
  auto at = [&](float s, float t) {
    const Vec2 w = o + ex * s + ey * t;
    const Vec2 p = ctx.toScreen(w);
    return SDL_FPoint{p.x, p.y};
  };
  thread_local std::vector<Span> us, vs;
  thread_local std::vector<SDL_Vertex> verts;
  thread_local std::vector<int> idx;
  verts.clear();
  idx.clear();
  if (tex) {
    spans(uv0.x, uv1.x, us);
    spans(uv0.y, uv1.y, vs);
  } else {
    us.assign(1, {0, 1, 0, 1});
    vs.assign(1, {0, 1, 0, 1});
  }
  if (tex && blitTiles(ctx, tex, c, uv0, uv1, sc, us, vs)) return;
  // The software renderer turns two triangles that make a screen-aligned rectangle into a blit, and gets the
  // texture's axes wrong when the quad is turned a quarter. Such quads are drawn as four triangles round
  // their centre, which it leaves alone.
  const Vec2 s0 = ctx.toScreen(c[0]), s1 = ctx.toScreen(c[1]), s3 = ctx.toScreen(c[3]);
  constexpr float kStraight = 1e-3f;
  const bool aligned = (std::fabs(s1.y - s0.y) < kStraight && std::fabs(s3.x - s0.x) < kStraight) ||
                       (std::fabs(s1.x - s0.x) < kStraight && std::fabs(s3.y - s0.y) < kStraight);
  for (const Span& v : vs)
    for (const Span& u : us) {
      const int base = int(verts.size());
      // SDL's texture rows run top to bottom, ours bottom to top.
      verts.push_back({at(u.s0, v.s0), sc, {clampTc(u.tc0), clampTc(1 - v.tc0)}});
      verts.push_back({at(u.s1, v.s0), sc, {clampTc(u.tc1), clampTc(1 - v.tc0)}});
      verts.push_back({at(u.s1, v.s1), sc, {clampTc(u.tc1), clampTc(1 - v.tc1)}});
      verts.push_back({at(u.s0, v.s1), sc, {clampTc(u.tc0), clampTc(1 - v.tc1)}});
      if (!aligned) {
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
        continue;
      }
      const SDL_Vertex& a = verts[size_t(base)];
      const SDL_Vertex& b = verts[size_t(base) + 2];
      verts.push_back({{(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
                       sc,
                       {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}});
      for (int i : {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}) idx.push_back(base + i);
    }
  geometry(ctx, tex, verts, idx);
}

// ---- ribbons ----

void drawRibbon(const DrawContext& ctx, const Texture& tex, const std::vector<RibbonPoint>& in, TextureMode mode,
                float tileLength) {
  // Drop repeated points: they have no direction.
  thread_local std::vector<RibbonPoint> pts;
  pts.clear();
  for (const auto& p : in)
    if (pts.empty() || (p.pos - pts.back().pos).length() > 1e-5f) pts.push_back(p);
  const size_t n = pts.size();
  if (n < 2) return;

  thread_local std::vector<float> dist;
  thread_local std::vector<Vec2> side;  // half-width offset to the left of the direction of travel
  dist.assign(n, 0);
  side.assign(n, {});
  for (size_t i = 1; i < n; ++i) dist[i] = dist[i - 1] + (pts[i].pos - pts[i - 1].pos).length();
  const float total = dist[n - 1];
  auto normalOf = [&](size_t seg) {
    const Vec2 d = (pts[seg + 1].pos - pts[seg].pos).normalized();
    return Vec2{-d.y, d.x};
  };
  for (size_t i = 0; i < n; ++i) {
    Vec2 nrm;
    float stretch = 1;
    if (i == 0) {
      nrm = normalOf(0);
    } else if (i == n - 1) {
      nrm = normalOf(n - 2);
    } else {
      const Vec2 a = normalOf(i - 1), b = normalOf(i);
      nrm = (a + b).normalized();
      if (nrm.length() < 0.5f) nrm = b;  // a full turn back
      // Mitre joint, capped so sharp corners do not spike.
      stretch = 1.f / std::max(nrm.x * b.x + nrm.y * b.y, 0.35f);
    }
    side[i] = nrm * (pts[i].width * 0.5f * stretch);
  }

  const bool tiled = tex && mode == TextureMode::Tile && tileLength > 1e-4f;
  auto uOf = [&](float d) { return tiled ? d / tileLength : (total > 0 ? d / total : 0); };

  thread_local std::vector<SDL_Vertex> verts;
  thread_local std::vector<int> idx;
  verts.clear();
  idx.clear();
  auto vert = [&](Vec2 w, Color c, float tu, float tv) {
    const Vec2 p = ctx.toScreen(w);
    verts.push_back({{p.x, p.y}, toSdl(c), {clampTc(tu), clampTc(tv)}});
  };
  thread_local std::vector<Span> cuts;
  for (size_t i = 0; i + 1 < n; ++i) {
    const RibbonPoint &a = pts[i], &b = pts[i + 1];
    if (tiled) {
      spans(uOf(dist[i]), uOf(dist[i + 1]), cuts);
    } else {
      cuts.assign(1, {0, 1, uOf(dist[i]), uOf(dist[i + 1])});
    }
    for (const Span& s : cuts) {
      const Vec2 p0 = a.pos + (b.pos - a.pos) * s.s0, p1 = a.pos + (b.pos - a.pos) * s.s1;
      const Vec2 o0 = side[i] + (side[i + 1] - side[i]) * s.s0, o1 = side[i] + (side[i + 1] - side[i]) * s.s1;
      const Color c0 = lerp(a.color, b.color, s.s0), c1 = lerp(a.color, b.color, s.s1);
      const int base = int(verts.size());
      vert(p0 + o0, c0, s.tc0, 0);
      vert(p1 + o1, c1, s.tc1, 0);
      vert(p1 - o1, c1, s.tc1, 1);
      vert(p0 - o0, c0, s.tc0, 1);
      for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
  }
  geometry(ctx, tex, verts, idx);
}

}  // namespace eng
