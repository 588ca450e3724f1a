// Scaled art keeps its colour up to its soft edge: the fully transparent pixels round a shape (black in the
// files) must not be filtered into it as a dark fringe.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

using SoftEdge = RenderScene;

TEST_F(SoftEdge, MagnifiedEdgeShowsNoDarkFringe) {
  // Left half opaque white, right half transparent black; on a white background nothing may come out darker.
  root.writePng("tex/edge", 8, 8, [](int x, int) { return x < 4 ? kWhite : Rgba8{0, 0, 0, 0}; });
  cam->background = Color::white();
  GameObject* s = object("sprite", {0, 0, 0});
  s->addComponent<SpriteRenderer>("tex/edge", Vec2{4, 4});  // 50 px per texel
  GameObject* m = object("mesh", {0, -3, 0});
  m->addComponent<MeshRenderer>(Material{Color::white(), "tex/edge"}, Vec2{4, 1});
  frames();
  for (float y : {0.f, -3.f}) {
    int darkest = 255;
    for (float x = -1.9f; x < 1.9f; x += 0.01f) {
      const Rgba8 c = at({x, y});
      darkest = std::min({darkest, int(c.r), int(c.g), int(c.b)});
    }
    EXPECT_GE(darkest, 250) << "row y=" << y;
  }
  // Against the grey the edge still ends where the texture says: white left of it, grey well right of it.
  cam->background = Color::rgba8(kGrey.r, kGrey.g, kGrey.b);
  frames();
  EXPECT_TRUE(near(at({-0.5f, 0}), kWhite));
  EXPECT_TRUE(near(at({0.5f, 0}), kGrey));
}

}  // namespace
}  // namespace eng::test
