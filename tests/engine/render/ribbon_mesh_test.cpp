// Scrolling materials, lines and trails.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

using MeshTest = RenderScene;

// A 2x2 quad at the origin showing tex/halves (red | blue); probes at x = -0.75, -0.25, 0.25, 0.75.
TEST_F(MeshTest, TextureOffsetAndScaleShiftAndRepeatThePattern) {
  // expect holds the colours at the four probes from left to right, in the order of xs below.
  struct Case {
    const char* what;
    Vec2 offset, scale;
    Rgba8 expect[4];
  };
  // The probes sit at 1/8, 3/8, 5/8 and 7/8 of the quad, and u = offset + scale * that share. With
  // an offset of 0.25 this gives 0.375, 0.625, 0.875 and 1.125, which wraps to 0.125: red, blue,
  // blue, red. Only the fraction of u counts, so 37.5 looks like 0.5 and negative values wrap
  // upwards.
  const Case cases[] = {
      {"no offset", {0, 0}, {1, 1}, {kRed, kRed, kBlue, kBlue}},
      {"half a repeat", {0.5f, 0}, {1, 1}, {kBlue, kBlue, kRed, kRed}},
      {"a quarter", {0.25f, 0}, {1, 1}, {kRed, kBlue, kBlue, kRed}},
      {"a negative quarter", {-0.25f, 0}, {1, 1}, {kBlue, kRed, kRed, kBlue}},
      {"a whole repeat wraps to the start", {1, 0}, {1, 1}, {kRed, kRed, kBlue, kBlue}},
      {"far along the scroll", {37.5f, 0}, {1, 1}, {kBlue, kBlue, kRed, kRed}},
      {"two repeats", {0, 0}, {2, 1}, {kRed, kBlue, kRed, kBlue}},
      {"vertical offset leaves left and right", {0, 0.3f}, {1, 1}, {kRed, kRed, kBlue, kBlue}},
  };
  GameObject* o = object("band", {0, 0, 0});
  // One renderer serves all the cases, so a change of its material has to show in the very next
  // frame.
  auto* mesh = o->addComponent<MeshRenderer>(Material{Color::white(), "tex/halves", {}, {1, 1}}, Vec2{2, 2});
  const float xs[4] = {-0.75f, -0.25f, 0.25f, 0.75f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mesh->material.mainTextureOffset = c.offset;
    mesh->material.mainTextureScale = c.scale;
    frames();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(at({xs[i], 0.1f}), c.expect[i])) << "x=" << xs[i];
    // The quad ends at x = 1, and repeating the texture must not spill over its edge.
    EXPECT_TRUE(near(at({1.1f, 0}), kGrey));
  }
}

TEST_F(MeshTest, VerticalOffsetScrollsTopAndBottom) {
  // Top half green, bottom half blue; offset y moves the picture down (v up by 0.5 wraps the halves).
  root.writePng("tex/updown", 32, 32, [](int, int y) { return y < 16 ? kGreen : kBlue; });
  auto* mesh = object("sky", {0, 0, 0})->addComponent<MeshRenderer>(Material{Color::white(), "tex/updown"}, Vec2{2, 2});
  frames();
  EXPECT_TRUE(near(at({0, 0.5f}), kGreen));
  EXPECT_TRUE(near(at({0, -0.5f}), kBlue));
  // v grows upwards, so the upper probe moves from v = 0.75 to 1.25, which wraps to 0.25 in the
  // picture's lower, blue half.
  mesh->material.mainTextureOffset = {0, 0.5f};
  frames();
  EXPECT_TRUE(near(at({0, 0.5f}), kBlue));
  EXPECT_TRUE(near(at({0, -0.5f}), kGreen));
}

TEST_F(MeshTest, ScrollingOverFramesMovesThePattern) {
  auto* mesh =
      object("band", {0, 0, 0})->addComponent<MeshRenderer>(Material{Color::white(), "tex/halves"}, Vec2{2, 2});
  frames();
  const Rgba8 before = at({-0.1f, 0});
  for (int i = 0; i < 30; ++i) {
    // The steps add up to half a repeat. The probe at u = 0.45 goes to 0.95, far enough from a
    // colour change that the rounding of 30 additions does not matter.
    mesh->material.mainTextureOffset.x += 0.5f / 30.f;
    frames();
  }
  EXPECT_TRUE(near(before, kRed));
  EXPECT_TRUE(near(at({-0.1f, 0}), kBlue));
}

TEST_F(MeshTest, PlainMaterialDrawsItsColourAndTintsTexture) {
  // No texture is named, so the quad is filled with the colour itself.
  object("plain", {-1, 0, 0})->addComponent<MeshRenderer>(Material{.color = {0, 1, 0, 1}}, Vec2{1, 1});
  object("tinted", {1, 0, 0})->addComponent<MeshRenderer>(Material{Color{1, 1, 1, 0.5f}, "tex/red"}, Vec2{1, 1});
  frames();
  EXPECT_TRUE(near(at({-1, 0}), kGreen));
  EXPECT_TRUE(near(at({1, 0}), {148, 20, 20, 255}));  // half red over the grey background
}

using LineTest = RenderScene;

TEST_F(LineTest, DrawsBetweenItsPointsOnly) {
  auto* line = object("rope", {0, 0, 0})->addComponent<LineRenderer>();
  line->startColor = line->endColor = {0, 1, 0, 1};
  line->startWidth = line->endWidth = 0.2f;
  line->setPositions({{-2, 0, 0}, {2, 0, 0}});
  frames();
  for (float x : {-1.9f, -1.f, 0.f, 1.f, 1.9f}) EXPECT_TRUE(near(at({x, 0}), kGreen)) << x;
  // Points 0.2 to the side are beyond the half width of 0.1; the other two lie past the ends,
  // where nothing may stick out that far.
  for (Vec2 p : {Vec2{0, 0.2f}, Vec2{0, -0.2f}, Vec2{2.2f, 0}, Vec2{-2.2f, 0}}) EXPECT_TRUE(near(at(p), kGrey));

  line->setPositions({{-1, -1, 0}, {1, 1, 0}});
  frames();
  EXPECT_TRUE(near(at({0.5f, 0.5f}), kGreen));
  EXPECT_TRUE(near(at({0.5f, -0.5f}), kGrey));
  // This point was on the first line, so it also shows that setPositions() replaces the old
  // points.
  EXPECT_TRUE(near(at({-1.5f, 0}), kGrey));
}

TEST_F(LineTest, LocalPointsFollowTheObject) {
  GameObject* o = object("rope", {0, 2, 0});
  auto* line = o->addComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->startColor = line->endColor = {1, 0, 0, 1};
  line->setPositions({{-1, 0, 0}, {1, 0, 0}});
  frames();
  EXPECT_TRUE(near(at({0, 2}), kRed));
  // This pixel would be red if the points were taken as world positions.
  EXPECT_TRUE(near(at({0, 0}), kGrey));
  o->setLocalEuler({0, 0, 90});
  frames();
  // A quarter turn makes the line run from (0, 1) to (0, 3), so the next probe, covered before the
  // turn, must be empty.
  EXPECT_TRUE(near(at({0, 2.8f}), kRed));
  EXPECT_TRUE(near(at({0.8f, 2}), kGrey));
}

TEST_F(LineTest, WidthAndColourBlendFromStartToEnd) {
  auto* line = object("rope", {0, 0, 0})->addComponent<LineRenderer>();
  line->startWidth = 0.1f;
  line->endWidth = 0.9f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  // Uneven spacing: the blend follows the length, not the point index.
  line->setPositions({{-2, 0, 0}, {-1.5f, 0, 0}, {2, 0, 0}});
  frames();
  EXPECT_TRUE(near(at({-1.9f, 0.3f}), kGrey));  // thin at the start
  // 3.9 of the 4 units along, the blend is 0.975: the width is 0.88, reaching 0.44 to each side,
  // and blue is 249. At the other end the width is 0.12, so the same height is empty.
  EXPECT_TRUE(near(at({1.9f, 0.3f}), {6, 0, 249, 255}, 6));
  EXPECT_TRUE(near(at({-1.9f, 0}), {249, 0, 6, 255}, 6));
  // Blending by point index would put this spot at 0.71 and give about (73, 0, 182).
  EXPECT_TRUE(near(at({0, 0}), {128, 0, 128, 255}, 6));  // halfway along the length
}

TEST_F(LineTest, TextureTilesAlongTheLength) {
  auto* line = object("rope", {0, 0, 0})->addComponent<LineRenderer>();
  line->texture = "tex/halves";
  line->textureMode = TextureMode::Tile;
  line->tileLength = 1;
  line->startWidth = line->endWidth = 0.4f;
  line->setPositions({{-2, 0, 0}, {2, 0, 0}});
  frames();
  // Red for the first half of every world unit, blue for the second.
  const struct {
    float x;
    Rgba8 c;
  } probes[] = {{-1.75f, kRed}, {-1.25f, kBlue}, {-0.75f, kRed}, {0.25f, kRed}, {0.75f, kBlue}, {1.75f, kBlue}};
  for (auto p : probes) EXPECT_TRUE(near(at({p.x, 0}), p.c)) << p.x;

  // One texture now covers all 4 units, so x = -1 is at u = 0.25 and x = 1 at 0.75.
  line->textureMode = TextureMode::Stretch;
  frames();
  EXPECT_TRUE(near(at({-1, 0}), kRed));
  EXPECT_TRUE(near(at({1, 0}), kBlue));
}

using TrailTest = RenderScene;

TEST_F(TrailTest, FollowsTheMovedObjectAndFadesAway) {
  GameObject* o = object("comet", {-2, 0, 0});
  auto* trail = o->addComponent<TrailRenderer>();
  trail->time = 1;
  trail->startWidth = trail->endWidth = 0.3f;
  trail->startColor = trail->endColor = {0, 1, 0, 1};
  // The trail needs a point at the start position before the object moves, or the path from x = -2
  // would have no beginning.
  frames();
  for (int i = 0; i < 40; ++i) {  // 4 units in 40 frames, well inside the trail's second
    o->setPosition({-2 + 0.1f * float(i + 1), 0, 0});
    frames();
  }
  EXPECT_GT(trail->pointCount(), 10);
  for (float x : {-1.5f, 0.f, 1.5f}) EXPECT_TRUE(near(at({x, 0}), kGreen)) << "behind at " << x;
  EXPECT_TRUE(near(at({2.5f, 0}), kGrey));   // ahead
  EXPECT_TRUE(near(at({-2.5f, 0}), kGrey));  // before the start
  EXPECT_TRUE(near(at({0, 0.3f}), kGrey));

  frames(70);  // standing still longer than the trail lives
  EXPECT_TRUE(near(at({0, 0}), kGrey));
  // At most the point at the object itself may remain.
  EXPECT_LE(trail->pointCount(), 1);
}

TEST_F(TrailTest, ALongRunKeepsOnlyTheRecentStretchInOrder) {
  // Far more points over the run than the trail holds at once, so old ones give way to new ones many times.
  GameObject* o = object("comet", {-2.5f, 0, 0});
  auto* trail = o->addComponent<TrailRenderer>();
  trail->time = 0.25f;  // 15 frames: 0.3 units at 0.02 a frame
  // Below the 0.02 moved per frame, so the distance limit does not hold back a frame's point.
  trail->minVertexDistance = 0.01f;
  trail->startWidth = trail->endWidth = 0.3f;
  trail->startColor = trail->endColor = {0, 1, 0, 1};
  frames();
  float x = -2.5f;
  for (int i = 1; i <= 250; ++i) {
    x += 0.02f;
    o->setPosition({x, 0, 0});
    frames();
    if (i % 50 != 0) continue;
    SCOPED_TRACE(i);
    // 15 frames of points, with room for two more at the ends.
    EXPECT_LE(trail->pointCount(), 17);
    // 0.15 units back is 7 to 8 frames old, within the trail's life; 0.5 back is 25 frames old and
    // must be gone. Even at the first check, x = -1.5, the point 0.9 back is -2.4, still on the
    // path travelled.
    EXPECT_TRUE(near(at({x - 0.15f, 0}), kGreen));
    for (float back : {0.5f, 0.9f}) EXPECT_TRUE(near(at({x - back, 0}), kGrey)) << back << " behind";
  }
  trail->clear();  // keeps its room; starts again from the object
  for (int i = 0; i < 40; ++i) {
    x -= 0.02f;
    o->setPosition({x, 0, 0});
    frames();
  }
  // The object now moves left, so behind it is to the right. The point 0.6 back was passed in both
  // directions, and neither pass may still show.
  EXPECT_TRUE(near(at({x + 0.15f, 0}), kGreen));
  EXPECT_TRUE(near(at({x + 0.6f, 0}), kGrey));
}

TEST_F(TrailTest, NotEmittingOrClearedLeavesNoNewTrail) {
  GameObject* o = object("comet", {-2, 0, 0});
  auto* trail = o->addComponent<TrailRenderer>();
  // Long enough that nothing expires during the test, so whatever disappears was removed by
  // clear().
  trail->time = 5;
  trail->startColor = trail->endColor = {0, 1, 0, 1};
  trail->startWidth = trail->endWidth = 0.3f;
  frames();
  o->setPosition({0, 0, 0});
  frames();
  ASSERT_TRUE(near(at({-1, 0}), kGreen));
  trail->clear();
  // Without this frame the new trail would have no point at x = 0, and the stretch to x = 2
  // checked below would not be drawn.
  frames();  // starts again from where the object is
  o->setPosition({2, 0, 0});
  frames();
  EXPECT_TRUE(near(at({-1, 0}), kGrey));  // cleared: the old path is gone
  EXPECT_TRUE(near(at({1, 0}), kGreen));

  // With emission off, the move from x = 2 to -2 across the probe at 0 must add no points, while
  // clear() removes those already there.
  trail->emitting = false;
  trail->clear();
  o->setPosition({-2, 0, 0});
  frames(2);
  EXPECT_TRUE(near(at({0, 0}), kGrey));
  EXPECT_EQ(trail->pointCount(), 0);
}

}  // namespace
}  // namespace eng::test
