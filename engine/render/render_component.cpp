#include "engine/render/render_component.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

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

RenderComponent::RenderComponent() {
  slot_ = gRegistry.items.size();
  gRegistry.items.push_back(this);
}

RenderComponent::RenderComponent(const RenderComponent& o)
    : Component(o), visible(o.visible), sortingOrder(o.sortingOrder) {
  slot_ = gRegistry.items.size();
  gRegistry.items.push_back(this);
}

RenderComponent::~RenderComponent() {
  if (slot_ < gRegistry.items.size() && gRegistry.items[slot_] == this) {
    gRegistry.items[slot_] = nullptr;
    ++gRegistry.holes;
  }
}

void RenderComponent::collect(std::vector<RenderComponent*>& out) {
  auto& reg = gRegistry;
  if (reg.holes > 64 && reg.holes * 2 > reg.items.size()) {
    size_t w = 0;
    for (auto* c : reg.items)
      if (c) {
        c->slot_ = w;
        reg.items[w++] = c;
      }
    reg.items.resize(w);
    reg.holes = 0;
  }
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
  for (const Span& v : vs)
    for (const Span& u : us) {
      const int base = int(verts.size());
      // SDL's texture rows run top to bottom, ours bottom to top.
      verts.push_back({at(u.s0, v.s0), sc, {clampTc(u.tc0), clampTc(1 - v.tc0)}});
      verts.push_back({at(u.s1, v.s0), sc, {clampTc(u.tc1), clampTc(1 - v.tc0)}});
      verts.push_back({at(u.s1, v.s1), sc, {clampTc(u.tc1), clampTc(1 - v.tc1)}});
      verts.push_back({at(u.s0, v.s1), sc, {clampTc(u.tc0), clampTc(1 - v.tc1)}});
      for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
  SDL_RenderGeometry(ctx.sdl, tex.sdl, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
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
  SDL_RenderGeometry(ctx.sdl, tex.sdl, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

}  // namespace eng
