// A small scene with every renderer kind, drawn offscreen and saved as PNG (set RS_RENDER_DEMO_PNG to keep it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

// Rounds each channel to the nearest byte, so 40 to 120 at t = 0.5 gives 80. t must stay within
// 0..1: beyond it a channel can leave 0..255 and wrap in the cast. The callers pass a clamped
// value, a constant or y / 127.
Rgba8 mix(Rgba8 a, Rgba8 b, float t) {
  auto m = [t](int x, int y) { return std::uint8_t(std::lround(float(x) + float(y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void writeDemoArt(const TempRoot& root) {
  // A shaded planet: a disc lit from the top-left, soft transparent edge.
  root.writePng("demo/planet", 128, 128, [](int x, int y) {
    // 63.5 is the middle of pixels 0..127. The disc's radius of 60 px becomes r = 1, so even the
    // soft edge at 1.02 (61.2 px) ends inside the picture.
    const float dx = (float(x) - 63.5f) / 60.f, dy = (float(y) - 63.5f) / 60.f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 1.02f) return Rgba8{0, 0, 0, 0};
    // Brightness falls with the distance from (-0.4, -0.4), which is up and left because y grows
    // downwards: 1 at that point, 0.35 at a distance of 1.6.
    const float light = std::clamp(0.35f + 0.65f * (1 - std::hypot(dx + 0.4f, dy + 0.4f) / 1.6f), 0.f, 1.f);
    Rgba8 c = mix({40, 60, 150, 255}, {120, 200, 255, 255}, light);
    if (std::fabs(dy - 0.15f) < 0.12f) c = mix(c, {255, 220, 160, 255}, 0.5f);  // a band
    // Opaque up to r = 0.98, then down to 0 at 1.02, a fade about 2.4 px wide.
    c.a = std::uint8_t(255 * std::clamp((1.02f - r) / 0.04f, 0.f, 1.f));
    return c;
  });
  // A five-pointed star.
  root.writePng("demo/star", 64, 64, [](int x, int y) {
    const float dx = float(x) - 31.5f, dy = float(y) - 31.5f;
    const float a = std::atan2(dy, dx), r = std::hypot(dx, dy) / 30.f;
    // |cos(2.5a)| peaks every 72 degrees, which makes the five points, one of them facing right.
    // The edge swings between 0.55 and 1, and the cube narrows the points.
    const float edge = 0.55f + 0.45f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.f);
    return r < edge ? Rgba8{255, 215, 60, 255} : Rgba8{0, 0, 0, 0};
  });
  // Night sky: a vertical gradient with a few stars, tiles horizontally.
  root.writePng("demo/sky", 64, 128, [](int x, int y) {
    Rgba8 c = mix({10, 10, 40, 255}, {60, 30, 90, 255}, float(y) / 127.f);
    if ((x * 7 + y * 13) % 97 == 0) c = {255, 255, 230, 255};
    return c;
  });
  // Rope: two-tone twist.
  root.writePng("demo/rope", 32, 8, [](int x, int y) {
    // Bands 6 px wide, moved 2 px per row so that they slant.
    return ((x + y * 2) / 6) % 2 ? Rgba8{200, 150, 90, 255} : Rgba8{150, 100, 50, 255};
  });
  root.writeSolid("demo/dot", {255, 255, 255, 255}, 8);
}

class DemoScene : public RenderScene {};

TEST_F(DemoScene, RendersEveryKindOfRendererAndSavesIt) {
  writeDemoArt(root);
  // The size is half the height: 12.44 units, times the picture's 9/16 gives 7 units either side.
  // A unit is therefore about 38.6 px here, not the 100 px that the fixture sets up.
  cam->orthographicSize = 7.f * 16.f / 9.f;  // the game's view: 14 units across
  auto* sky = object("sky", {0, 0, 50})
                  ->addComponent<MeshRenderer>(Material{Color::white(), "demo/sky", {0.2f, 0}, {2, 1}}, Vec2{14, 25});
  sky->material.mainTextureOffset.x += 0.25f;
  object("planet", {-2.5f, 4, 10})->addComponent<SpriteRenderer>("demo/planet", Vec2{5, 5});
  object("small planet", {4, -3, 10})->addComponent<SpriteRenderer>("demo/planet", Vec2{2.5f, 2.5f})->color = {1, 0.7f,
                                                                                                               0.6f, 1};
  for (int i = 0; i < 5; ++i) {
    std::string name = "star";
    name += std::to_string(i);
    // Star 0 gets sin(0) = 0 and no turn, so its centre is exactly (-5, -7.5), where the colour
    // check below reads it.
    GameObject* s = object(name, {-5.f + 2.5f * float(i), -7.5f + std::sin(float(i)) * 1.5f, 0});
    s->setLocalEuler({0, 0, 12.f * float(i)});
    s->addComponent<SpriteRenderer>("demo/star", Vec2{1.2f, 1.2f});
  }
  auto* rope = object("rope", {0, 0, 1})->addComponent<LineRenderer>();
  rope->texture = "demo/rope";
  rope->tileLength = 0.6f;
  rope->startWidth = rope->endWidth = 0.25f;
  rope->setPositions({{-2.5f, 4, 0}, {-0.8f, 1, 0}, {1.5f, -1.5f, 0}});

  GameObject* comet = object("comet", {5, 8, -1});
  auto* trail = comet->addComponent<TrailRenderer>();
  // The 24 frames last 0.4 s, so no part of the trail has expired when the picture is checked. The
  // same holds for the sparkles, which live at least 0.6 s.
  trail->time = 1;
  trail->startWidth = 0.6f;
  trail->startColor = {1, 0.6f, 0.2f, 1};
  trail->endColor = {1, 0.2f, 0.1f, 0};
  auto* fx = object("sparkle", {1.5f, -1.5f, -2})->addComponent<ParticleSystem>();
  fx->bursts = {{0, 60}};
  fx->startSpeed = {1, 4};
  fx->startSize = {0.1f, 0.3f};
  fx->lifetime = {0.6f, 1.2f};
  fx->startColor = {1, 1, 0.6f, 1};
  fx->endColor = {1, 0.4f, 0.8f, 0};
  fx->gravityModifier = 0.3f;
  fx->texture = "demo/dot";
  for (int f = 0; f < 24; ++f) {
    comet->setPosition({5 - 0.3f * float(f), 8 - 0.1f * float(f), -1});
    frames();
  }

  EXPECT_GT(fx->particleCount(), 0);
  // One unit left of and below the planet's centre, under the band and away from the rope. The
  // shading there gives a blue of about 220.
  EXPECT_GT(int(at({-3.5f, 3}).b), 150);  // the planet's body is bluish
  const Rgba8 starCentre = at({-5, -7.5f});
  EXPECT_TRUE(near(starCentre, {255, 215, 60, 255}));
  // The comet passed x = 2.5 between frames 8 and 9 at y = 7.17, so this point is near the trail's
  // middle line.
  const Rgba8 behindComet = at({2.5f, 7.2f});  // on the trail, a few frames old
  EXPECT_GT(int(behindComet.r), int(behindComet.b) + 40);

  const char* keep = std::getenv("RS_RENDER_DEMO_PNG");
  // An unset or empty variable puts the file in the temporary root, which is deleted with the
  // fixture.
  const std::string file = keep && *keep ? keep : root.path() + "/demo.png";
  ASSERT_TRUE(renderer->captureToPng(file));
  RgbaImage back;
  ASSERT_TRUE(RgbaImage::loadPng(file, back));
  // PNG is lossless and no frame has run since the last capture, so the file must match it
  // exactly.
  EXPECT_TRUE(back == picture);
}

}  // namespace
}  // namespace eng::test
