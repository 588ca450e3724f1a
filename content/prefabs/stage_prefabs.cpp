// Templates of the stage generator: the area folders under "prefab/Stage/BG1/<stage name>" (planets drawn from
// the stage's own palette, clusters of two to four planets for combos, coin and star-piece planets, the spinning
// gimmick) and the stage titles.
//
// Template names carry their draw weight before the "-". The generator uses the first template of a folder (in
// path order) as the start marker, and its weighted draw never reaches the last unit of the total, so the last
// template in path order gets one draw in fewer than its weight: each folder begins with a start marker of
// weight 0 and ends with a plain planet.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/build_helpers.h"
#include "content/scenes/juice.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/bonus_planet_object.h"
#include "game/stage/coin_planet_object.h"
#include "game/stage/gimmick_damage_object.h"
#include "game/stage/object_destoryer.h"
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

// A cluster: planets so close together that one anchor set in the middle touches them all, and one rising swing
// around that anchor clears them all as a combo. The root's collider encloses the cluster for the spacing.
struct Member {
  float x, y, scale;
};

void buildCluster(eng::Engine& e, eng::GameObject& root, const std::vector<Member>& members, const int* arts,
                  float enclosing) {
  sizeCollider(root, enclosing);
  root.addComponent<game::ObjectDestoryer>();  // the members go one by one; the empty root follows later
  int i = 0;
  for (const Member& m : members) {
    eng::GameObject* holder = node(e, root, "Member" + std::to_string(i), {m.x, m.y, 0});
    holder->setLocalScale({m.scale, m.scale, m.scale});
    buildPlanet(e, *holder, Kind::Plain, arts[i % 3]);
    ++i;
  }
}

// Members of scale k around the centre, each edge `gap` from the centre point (local units, before the area's
// scale): an anchor with a touch radius above gap x scale set at the centre touches every one.
std::vector<Member> ring(int n, float k, float gap, float turn) {
  std::vector<Member> out;
  const float c = k + gap;
  for (int i = 0; i < n; ++i) {
    const float a = turn + 6.2831853f * float(i) / float(n);
    out.push_back({c * std::cos(a), c * std::sin(a), k});
  }
  return out;
}

// The spinning gimmick: a hub with two arms, a spiked mace at each end. Only the hub and the maces hurt; the
// arms are light tethers she can pass, so a good player slips through the gap between hub and mace or goes round
// beside the walls. It keeps its own size.
constexpr float kSpinnerArm = 2.1f;
constexpr float kMaceRadius = 0.5f;
constexpr float kHubRadius = 0.5f;

void buildSpinner(eng::Engine& e, eng::GameObject& root, float degPerSecond) {
  sizeCollider(root, kSpinnerArm + kMaceRadius + 0.1f);
  eng::GameObject* bar = node(e, root, "Spinner");
  bar->setTag("DamageObject");
  auto* g = bar->addComponent<game::GimmickDamageObject>();
  g->_ObjectRotation = {0, 0, degPerSecond};
  eng::GameObject* arms = node(e, *bar, "Arms", {0, 0, 0.05f});
  sprite(*arms, "sprite/gimmick_spinner_arms", {2 * kSpinnerArm + 0.4f, 0.55f});
  for (int side = -1; side <= 1; side += 2) {
    eng::GameObject* mace = node(e, *bar, side < 0 ? "MaceL" : "MaceR", {side * kSpinnerArm, 0, 0});
    mace->setTag("DamageObject");
    mace->addComponent<eng::CircleCollider2D>()->radius = kMaceRadius;
    sprite(*mace, "sprite/gimmick_spinner_mace", {1.6f, 1.6f}, 1);
  }
  eng::GameObject* hub = node(e, *bar, "Hub", {0, 0, -0.02f});
  hub->setTag("DamageObject");
  hub->addComponent<eng::CircleCollider2D>()->radius = kHubRadius;
  sprite(*hub, "sprite/gimmick_spinner_hub", {1.5f, 1.5f}, 2);
}

void buildTitle(eng::Engine& e, eng::GameObject& root, int stage) {
  root.setLayer(kLayerUI);
  eng::GameObject* banner = node(e, root, "Banner");
  banner->setLayer(kLayerUI);
  char path[32];
  std::snprintf(path, sizeof path, "bg/stage_title_%02d", stage);
  sprite(*banner, path, {8.4f, 2.1f}, 40);
  root.addComponent<HideWhilePaused>();
}

// Draw weights of a folder; clusters grow more common stage by stage and are commoner still in the hard stages.
struct Weights {
  int pair, trio, quad, spinner;
};

Weights weightsFor(int stage, bool hard) {
  Weights w{};
  w.pair = hard ? 4 + stage / 6 : 2 + stage / 4;                         // 2..6 normal, 4..6 hard
  w.trio = hard ? 3 + stage / 6 : stage >= 3 ? 1 + stage / 5 : 0;        // from the fourth stage
  w.quad = hard ? 1 + stage / 6 : stage >= 9 ? 1 + (stage - 9) / 5 : 0;  // from the tenth stage
  w.spinner = hard ? 2 : stage >= 3 ? 1 : 0;
  return w;
}

void registerStageFolder(eng::Resources& r, int stage, bool hard) {
  const std::string folder = std::string("prefab/Stage/BG1/") + kStageNames[stage] + (hard ? "HD" : "") + "/";
  // Three pictures of the twelve per stage, so each stage has its own palette.
  const std::array<int, 3> arts = {(stage * 5) % 12 + 1, (stage * 5 + 4) % 12 + 1, (stage * 5 + 8) % 12 + 1};
  // Path order matters: the first template marks the start (weight 0: never drawn), the last is a plain planet.
  // Weights below 10 written with two digits sort before the one-digit names.
  // The start marker stands for one frame at the start height before the first real object replaces it: a
  // size and nothing to see, so no planet flashes up at the start of a scene.
  r.registerTemplate(folder + "00-Start", [](eng::Engine&, eng::GameObject& root) { sizeCollider(root, 1.f); });
  const Weights w = weightsFor(stage, hard);
  auto weighted = [&](int weight, const char* name, eng::Resources::Builder build) {
    if (weight <= 0) return;
    char path[96];
    std::snprintf(path, sizeof path, "%s%02d-%s", folder.c_str(), weight, name);
    r.registerTemplate(path, std::move(build));
  };
  weighted(w.pair, "Pair", [arts](eng::Engine& e, eng::GameObject& root) {
    buildCluster(e, root, ring(2, 0.72f, 0.28f, 0.3f), arts.data(), 2.f * 0.72f + 0.28f + 0.05f);
  });
  weighted(w.trio, "Trio", [arts](eng::Engine& e, eng::GameObject& root) {
    buildCluster(e, root, ring(3, 0.62f, 0.34f, 1.5708f), arts.data(), 2.f * 0.62f + 0.34f + 0.05f);
  });
  weighted(w.quad, "Quad", [arts](eng::Engine& e, eng::GameObject& root) {
    buildCluster(e, root, ring(4, 0.55f, 0.4f, 0.785f), arts.data(), 2.f * 0.55f + 0.4f + 0.05f);
  });
  const char* plainNames[3] = {"04-Planet_a", "04-Planet_b", "5-Planet_c"};
  for (int i = 0; i < 3; ++i)
    r.registerTemplate(folder + plainNames[i], [a = arts[size_t(i)]](eng::Engine& e, eng::GameObject& root) {
      buildPlanet(e, root, Kind::Plain, a);
    });
  r.registerTemplate(folder + "1-CoinPlanet",
                     [](eng::Engine& e, eng::GameObject& root) { buildPlanet(e, root, Kind::Coin, 0); });
  if (hard || stage >= 4)
    r.registerTemplate(folder + "1-BonusPlanet",
                       [](eng::Engine& e, eng::GameObject& root) { buildPlanet(e, root, Kind::Bonus, 0); });
  // Gimmicks from the fourth stage on; the hard stages spin faster and meet them more often.
  if (w.spinner > 0) {
    const float speed = hard ? 55.f : 35.f;
    r.registerTemplate(folder + std::to_string(w.spinner) + "-Gi_Spinner",
                       [speed](eng::Engine& e, eng::GameObject& root) { buildSpinner(e, root, speed); });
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
