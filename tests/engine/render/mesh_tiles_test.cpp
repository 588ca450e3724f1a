// A tiled, scrolled material fills exactly its quad: no gap at the texture seams, nothing outside the edges,
// the pattern where the UVs put it. Upright quads and turned ones take different drawing paths.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

struct TileCase {
  const char* what;
  Vec3 pos;
  Vec2 size, offset, scale;
  float turn;  // degrees about z
};

class MeshTiles : public RenderScene {
 protected:
  // Scans the middle row (along the quad's u axis) pixel by pixel. Pixels clear of a colour change and more
  // than 1.5 px from an edge must be red, blue or the background.
  void scan(const TileCase& c);
};

void MeshTiles::scan(const TileCase& c) {
  const float rad = c.turn * 3.14159265f / 180.f;
  const Vec2 axis{std::cos(rad), std::sin(rad)};
  int checked = 0;
  for (int i = -40; i <= 40 * 8; ++i) {
    const float along = -c.size.x * 0.5f - 0.3f + float(i) * 0.01f;  // world units from the centre, along u
    const Vec2 w{c.pos.x + axis.x * along, c.pos.y + axis.y * along};
    const float sAlong = along / c.size.x + 0.5f;  // 0..1 across the quad
    const float u = c.offset.x + c.scale.x * sAlong;
    const float frac = u - std::floor(u);
    const float pxPerU = c.size.x / c.scale.x * 100.f;
    const float toChange = std::min({frac, std::fabs(frac - 0.5f), 1 - frac}) * pxPerU;
    const float toEdge = std::min(std::fabs(sAlong), std::fabs(sAlong - 1)) * c.size.x * 100.f;
    // Filtering blends over one texel either side of a colour change.
    if (toChange < std::max(1.5f, pxPerU / 64.f + 0.5f) || toEdge < 1.5f) continue;
    const bool inside = sAlong > 0 && sAlong < 1;
    const Rgba8 want = !inside ? kGrey : frac < 0.5f ? kRed : kBlue;
    const Rgba8 got = at(w);
    EXPECT_TRUE(near(got, want, 8)) << "at " << along << " (s " << sAlong << ", u " << u << ")";
    ++checked;
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(checked, 150);
}

TEST_F(MeshTiles, TheQuadIsFilledToItsEdgesAndNoFurther) {
  const TileCase cases[] = {
      {"upright, whole pixels", {0, 0, 0}, {2, 1}, {0, 0}, {3, 1}, 0},
      {"upright, off the pixel grid, scrolled a fraction",
       {0.0037f, 0.0061f, 0},
       {2.013f, 1},
       {0.3137f, 0.41f},
       {3, 1},
       0},
      {"upright, many small tiles", {-0.2f, 0.1f, 0}, {2.5f, 1}, {0.77f, 0}, {7.3f, 1}, 0},
      {"upright, part of one repeat", {0.1f, 0, 0}, {2, 1}, {0.2f, 0}, {0.6f, 1}, 0},
      {"turned a quarter", {0, 0, 0}, {2, 1}, {0.3137f, 0}, {3, 1}, 90},
      {"turned a half", {0.0037f, 0, 0}, {2, 1}, {0.3137f, 0}, {3, 1}, 180},
      {"turned three quarters", {0, 0.0061f, 0}, {2, 1}, {0.3137f, 0}, {3, 1}, 270},
      {"turned a little", {0, 0, 0}, {2, 1}, {0.3137f, 0}, {3, 1}, 10},
  };
  GameObject* o = object("band", {0, 0, 0});
  auto* mesh = o->addComponent<MeshRenderer>(Material{Color::white(), "tex/halves"}, Vec2{1, 1});
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.what);
    o->setPosition(c.pos);
    o->setLocalEuler({0, 0, c.turn});
    mesh->size = c.size;
    mesh->material.mainTextureOffset = c.offset;
    mesh->material.mainTextureScale = c.scale;
    frames();
    scan(c);
  }
}

TEST_F(MeshTiles, VerticalSeamsToo) {
  root.writePng("tex/updown", 32, 32, [](int, int y) { return y < 16 ? kBlue : kRed; });  // top blue
  GameObject* o = object("sky", {0.0041f, 0.0077f, 0});
  o->addComponent<MeshRenderer>(Material{Color::white(), "tex/updown", {0.13f, 0.3137f}, {1, 3}}, Vec2{1, 2.013f});
  frames();
  // Up the quad's middle: v = 0.3137 + 3 t, red in the lower half of each repeat.
  int checked = 0;
  for (int i = -30; i <= 230; ++i) {
    const float along = -1.0065f - 0.3f + float(i) * 0.01f;
    const float t = along / 2.013f + 0.5f;
    const float v = 0.3137f + 3 * t, frac = v - std::floor(v);
    const float pxPerV = 2.013f / 3 * 100.f;
    const float toChange = std::min({frac, std::fabs(frac - 0.5f), 1 - frac}) * pxPerV;
    const float toEdge = std::min(std::fabs(t), std::fabs(t - 1)) * 201.3f;
    if (toChange < std::max(1.5f, pxPerV / 32.f + 0.5f) || toEdge < 1.5f) continue;
    const bool inside = t > 0 && t < 1;
    const Rgba8 want = !inside ? kGrey : frac < 0.5f ? kRed : kBlue;
    const Rgba8 got = at({0.0041f, 0.0077f + along});
    EXPECT_TRUE(near(got, want, 8)) << "at " << along << " (t " << t << ", v " << v << ")";
    ++checked;
    if (HasFailure()) return;
  }
  EXPECT_GT(checked, 150);
}

}  // namespace
}  // namespace eng::test
