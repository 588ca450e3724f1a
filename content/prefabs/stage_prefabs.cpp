// Templates of the stage generator: the area folders under "prefab/Stage/BG1/<stage name>" (planets drawn from
// the stage's own palette, coin and star-piece planets, the spinning gimmick) and the stage titles.
//
// Template names carry their draw weight before the "-". The generator uses the first template of a folder (in
// path order) as the start marker, and its weighted draw never reaches the last unit of the total, so the last
// template in path order gets one draw in fewer than its weight: each folder begins and ends with a plain planet.
#include <cstdio>
#include <string>

#include "content/build_helpers.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/bonus_planet_object.h"
#include "game/stage/coin_planet_object.h"
#include "game/stage/gimmick_damage_object.h"
#include "game/stage/planet_object.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// The stage names of the generator's title table, in stage order.
const char* const kStageNames[18] = {"1a", "2a",  "3a",  "4a",  "m1a", "5a",  "6a",  "7a",  "8a",
                                     "9a", "c1a", "10a", "11a", "12a", "13a", "14a", "m2a", "15a"};

// The root's collider only tells the generator the object's size; the hazard below it does the hitting.
void sizeCollider(eng::GameObject& root, float radius) {
  auto* c = root.addComponent<eng::CircleCollider2D>();
  c->radius = radius;
  c->setEnabled(false);
}

std::string planetArt(int n) {
  char path[32];
  std::snprintf(path, sizeof path, "sprite/planet_%02d", n);
  return path;
}

// Ringed pictures are 1.5 times as wide; the sphere keeps the collider's size.
Vec2 planetArtSize(int n) { return (n == 3 || n == 7 || n == 11) ? Vec2{3.f, 2.f} : Vec2{2.f, 2.f}; }

enum class Kind { Plain, Coin, Bonus };

void buildPlanet(eng::Engine& e, eng::GameObject& root, Kind kind, int art) {
  sizeCollider(root, 1.f);
  eng::GameObject* body = node(e, root, "Planet");
  body->setTag("DamageObject");
  switch (kind) {
    case Kind::Plain: body->addComponent<game::PlanetObject>(); break;
    case Kind::Coin: body->addComponent<game::CoinPlanetObject>(); break;
    case Kind::Bonus: body->addComponent<game::BonusPlanetObject>(); break;
  }
  body->addComponent<eng::CircleCollider2D>()->radius = 1.f;
  eng::GameObject* halo = node(e, *body, "Halo", {0, 0, 0.05f});
  sprite(*halo, "sprite/planet_uncleared_overlay", {2.5f, 2.5f})->color = Color::rgba8(255, 150, 190, 150);
  eng::GameObject* look = node(e, *body, "Sprite");
  switch (kind) {
    case Kind::Plain: sprite(*look, planetArt(art), planetArtSize(art), 1); break;
    case Kind::Coin: sprite(*look, "sprite/planet_coin", {2.f, 2.f}, 1); break;
    case Kind::Bonus: sprite(*look, "sprite/planet_bonus", {2.f, 2.f}, 1); break;
  }
}

// A bar of small rocks spinning about the field's centre line; it keeps its own size.
void buildSpinner(eng::Engine& e, eng::GameObject& root, int art, float degPerSecond) {
  constexpr int kRocks = 5;
  constexpr float kStep = 1.25f;
  const float half = kStep * (kRocks - 1) * 0.5f + 0.55f;
  sizeCollider(root, half);
  eng::GameObject* bar = node(e, root, "Bar");
  bar->setTag("DamageObject");
  auto* g = bar->addComponent<game::GimmickDamageObject>();
  g->_ObjectRotation = {0, 0, degPerSecond};
  bar->addComponent<eng::BoxCollider2D>()->size = {2 * half, 0.9f};
  eng::GameObject* axle = node(e, *bar, "Axle", {0, 0, 0.05f});
  sprite(*axle, "sprite/white", {2 * half - 0.6f, 0.16f})->color = Color::rgba8(255, 120, 150, 200);
  for (int i = 0; i < kRocks; ++i) {
    const float x = (float(i) - (kRocks - 1) * 0.5f) * kStep;
    eng::GameObject* glow = node(e, *bar, "Glow" + std::to_string(i), {x, 0, 0.02f});
    sprite(*glow, "sprite/planet_uncleared_overlay", {1.5f, 1.5f})->color = Color::rgba8(255, 110, 120, 190);
    eng::GameObject* rock = node(e, *bar, "Rock" + std::to_string(i), {x, 0, 0});
    sprite(*rock, planetArt(art), {1.1f, 1.1f}, 1);
  }
}

void buildTitle(eng::Engine& e, eng::GameObject& root, int stage) {
  root.setLayer(kLayerUI);
  eng::GameObject* banner = node(e, root, "Banner");
  banner->setLayer(kLayerUI);
  char path[32];
  std::snprintf(path, sizeof path, "bg/stage_title_%02d", stage);
  sprite(*banner, path, {8.4f, 2.1f}, 40);
}

void registerStageFolder(eng::Resources& r, int stage, bool hard) {
  const std::string folder = std::string("prefab/Stage/BG1/") + kStageNames[stage] + (hard ? "HD" : "") + "/";
  // Three pictures of the twelve per stage, so each stage has its own palette.
  const int arts[3] = {(stage * 5) % 12 + 1, (stage * 5 + 4) % 12 + 1, (stage * 5 + 8) % 12 + 1};
  const char* plainNames[3] = {"04-Planet_a", "04-Planet_b", "5-Planet_c"};  // "5-" sorts after the "1-" and "2-"
  for (int i = 0; i < 3; ++i) {
    const int art = arts[i];
    r.registerTemplate(folder + plainNames[i],
                       [art](eng::Engine& e, eng::GameObject& root) { buildPlanet(e, root, Kind::Plain, art); });
  }
  r.registerTemplate(folder + "1-CoinPlanet",
                     [](eng::Engine& e, eng::GameObject& root) { buildPlanet(e, root, Kind::Coin, 0); });
  if (hard || stage >= 4)
    r.registerTemplate(folder + "1-BonusPlanet",
                       [](eng::Engine& e, eng::GameObject& root) { buildPlanet(e, root, Kind::Bonus, 0); });
  // Gimmicks from the fourth stage on; the hard stages spin faster and meet them more often.
  if (hard || stage >= 3) {
    const int art = arts[2];
    const float speed = hard ? 75.f : 45.f;
    r.registerTemplate(folder + (hard ? "2-Gi_Spinner" : "1-Gi_Spinner"),
                       [art, speed](eng::Engine& e, eng::GameObject& root) { buildSpinner(e, root, art, speed); });
  }
}

}  // namespace

void registerStagePrefabs(eng::Engine& en) {
  eng::Resources& r = en.resources();
  for (int s = 0; s < 18; ++s) {
    registerStageFolder(r, s, false);
    registerStageFolder(r, s, true);
    char path[40];
    std::snprintf(path, sizeof path, "prefab/StageTitle/StageTitle%02d", s + 1);
    r.registerTemplate(path, [s](eng::Engine& e, eng::GameObject& root) { buildTitle(e, root, s + 1); });
  }
}

}  // namespace content
