// Untextured drawings (plain meshes, lines, trails) blend by their colour's alpha, whatever drew before them.
#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

using PlainAlpha = RenderScene;

// Half of 255 plus half of the background's 40 is 147.5, rounded to 148; red and blue are half of
// 40.
constexpr Rgba8 kHalfGreenOnGrey{20, 148, 20, 255};
constexpr Color kHalfGreen{0, 1, 0, 0.5f};

TEST_F(PlainAlpha, HalfTransparentColourShowsTheBackgroundThrough) {
  object("mesh", {-2, 2, 0})->addComponent<MeshRenderer>(Material{.color = kHalfGreen}, Vec2{1, 1});
  auto* line = object("line", {0, 0, 0})->addComponent<LineRenderer>();
  line->startColor = line->endColor = kHalfGreen;
  line->startWidth = line->endWidth = 0.4f;
  line->setPositions({{-2, 0, 0}, {2, 0, 0}});
  GameObject* comet = object("comet", {-2, -2, 0});
  auto* trail = comet->addComponent<TrailRenderer>();
  trail->time = 5;
  trail->startWidth = trail->endWidth = 0.4f;
  trail->startColor = trail->endColor = kHalfGreen;
  // Gives the trail its first point at x = -2 before the comet moves.
  frames();
  for (int i = 0; i < 20; ++i) {
    comet->setPosition({-2 + 0.2f * float(i + 1), -2, 0});
    frames();
  }
  EXPECT_TRUE(near(at({-2, 2}), kHalfGreenOnGrey, 4)) << "mesh";
  EXPECT_TRUE(near(at({0, 0}), kHalfGreenOnGrey, 4)) << "line";
  // The whole trail is still alive after 21 frames of its 5 s. The colour also shows that the
  // pixel was covered once: a second blend would give a green of about 201.
  EXPECT_TRUE(near(at({0, -2}), kHalfGreenOnGrey, 4)) << "trail";

  // A fade to alpha 0 reaches the background.
  trail->endColor = {0, 1, 0, 0};
  line->endColor = {0, 1, 0, 0};
  frames();
  // At 3.99 of the line's 4 units the alpha is about 0.001, too little to change a byte by one
  // step.
  EXPECT_TRUE(near(at({1.99f, 0}), kGrey, 6)) << "line end";
}

}  // namespace
}  // namespace eng::test
