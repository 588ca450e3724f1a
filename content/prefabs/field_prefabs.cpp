// Templates of the play field: the test planet, meteors, coins, star markers, the digit and pop-up templates,
// the last-life marker and the one-shot particle effects.
#include <cstdio>
#include <string>
#include <vector>

#include "content/build_helpers.h"
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/score/combo_number.h"
#include "game/score/high_score_number.h"
#include "game/score/total_combo_number.h"
#include "game/stage/coin_object.h"
#include "game/stage/effect_object.h"
#include "game/stage/meteor_object.h"
#include "game/stage/planet_object.h"
#include "game/stage/random_sprite_selector.h"

namespace content {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// ---- field objects ------------------------------------------------------------------

// The test field's planet: the root is what the field places and scales; the body carries the planet and its
// collider (radius 1 at scale 1, the tuning's MapObjectSize); its pictures are children so a clear hides them.
void buildPlanettest(eng::Engine& e, eng::GameObject& root) {
  // Tag, planet component and collider all sit on this child, so whatever finds the collider finds
  // the tag on the same object, and the root stays free to be placed and scaled.
  eng::GameObject* body = node(e, root, "Planet");
  body->setTag("DamageObject");
  body->addComponent<game::PlanetObject>();
  body->addComponent<eng::CircleCollider2D>()->radius = 1.f;
  eng::GameObject* halo = node(e, *body, "Halo", {0, 0, 0.05f});
  // At 2.5 across, the halo shows 0.25 beyond the 2-wide planet on each side.
  sprite(*halo, "sprite/planet_uncleared_overlay", {2.5f, 2.5f})->color = Color::rgba8(255, 150, 190, 150);
  eng::GameObject* look = node(e, *body, "Sprite");
  // A first picture, 2 across to match the collider's diameter; the selector on the same object
  // holds the list of alternatives.
  sprite(*look, "sprite/planet_01", {2.f, 2.f}, 1);
  auto* pick = look->addComponent<game::RandomSpriteSelector>();
  // The pictures are numbered from 01 with two digits, so the count here must match the files
  // planet_01 to planet_12. The longest path takes 17 bytes with its terminator, well inside the
  // buffer.
  for (int i = 1; i <= 12; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "sprite/planet_%02d", i);
    // Ringed pictures are 1.5 times as wide: the sphere keeps the collider's size.
    const bool ringed = i == 3 || i == 7 || i == 11;
    pick->Looks.push_back({path, ringed ? Vec2{3.f, 2.f} : Vec2{2.f, 2.f}});
  }
}

// Shared by both meteor templates, which differ in their picture alone.
void buildMeteor(eng::Engine& e, eng::GameObject& root, const std::string& art) {
  root.setTag("DamageObject");
  root.addComponent<game::MeteorObject>();
  root.addComponent<eng::CircleCollider2D>()->radius = 0.6f;
  eng::GameObject* look = node(e, root, "Sprite");
  // The rock sits at (150, 57) of the 192x96 picture, with its tail trailing behind.
  auto* r = sprite(*look, art, {4.f, 2.f}, 5);
  // The picture's y is counted from the top and the pivot's from the bottom, hence the 1 minus:
  // the pivot is (0.78125, 0.40625). It puts the rock, not the middle of the picture, on the
  // node's origin, where the root's collider lies. A picture with the rock elsewhere needs new
  // numbers here.
  r->pivot = {150.f / 192.f, 1.f - 57.f / 96.f};
}

void buildCoin(eng::Engine& e, eng::GameObject& root) {
  root.addComponent<game::CoinObject>();
  // A little smaller than the picture, whose half width is 0.45.
  root.addComponent<eng::CircleCollider2D>()->radius = 0.4f;
  sprite(root, "sprite/Coin", {0.9f, 0.9f}, 2);
  eng::GameObject* glint = node(e, root, "Glint", {0, 0, -0.01f});
  auto* p = glint->addComponent<eng::ParticleSystem>();
  p->loop = true;
  p->duration = 1.6f;
  // With lives of 0.5 to 0.7 seconds this keeps about 0.7 glints alive on average, so the coin
  // twinkles now and then instead of glittering steadily.
  p->emissionRate = 1.2f;
  p->lifetime = {0.5f, 0.7f};
  p->startSpeed = {0.f, 0.1f};
  p->startSize = {0.25f, 0.4f};
  p->radius = 0.35f;
  p->startColor = Color::rgba8(255, 250, 210, 230);
  p->endColor = Color::rgba8(255, 230, 120, 0);
  p->endSizeScale = 0.3f;
  p->texture = "particle/sparkle";
  // One above the coin's own order of 2.
  p->sortingOrder = 3;
}

// Both star markers share the picture's size and order; the rainbow one also gets a looping shower
// of small stars.
void buildStarMarker(eng::Engine& e, eng::GameObject& root, const std::string& art, bool rainbow) {
  sprite(root, art, {2.8f, 2.8f}, 1);
  if (!rainbow) return;
  eng::GameObject* shine = node(e, root, "Shine", {0, 0, -0.01f});
  auto* p = shine->addComponent<eng::ParticleSystem>();
  p->loop = true;
  p->duration = 1.f;
  // About four stars are alive at a time: 5 a second, each living 0.75 seconds on average.
  p->emissionRate = 5.f;
  p->lifetime = {0.6f, 0.9f};
  p->startSpeed = {0.3f, 0.8f};
  p->startSize = {0.25f, 0.45f};
  p->radius = 0.9f;
  p->startColor = Color::rgba8(255, 255, 255, 230);
  p->endColor = Color::rgba8(180, 220, 255, 0);
  p->texture = "particle/star_small";
  p->sortingOrder = 2;
}

// ---- digits and pop-ups ---------------------------------------------------------------

void buildCountNumber(eng::Engine&, eng::GameObject& root) { sprite(root, "font/digit_0", {0.45f, 0.6f}, 20); }

// Makes n digit sprites showing 0, named prefix0, prefix1 and so on, and returns them in that
// order. They all start at x 0: spreading them out and choosing their pictures is left to the
// component that receives the row. Two rows under one parent need different prefixes to keep their
// names apart.
game::NumberRow digitRow(eng::Engine& e, eng::GameObject& parent, const std::string& prefix, int n, float y, Vec2 size,
                         int order) {
  game::NumberRow row;
  for (int i = 0; i < n; ++i) {
    eng::GameObject* d = node(e, parent, prefix + std::to_string(i), {0, y, 0});
    row.push_back(sprite(*d, "font/digit_0", size, order));
  }
  return row;
}

// Pop-up digits are laid out 0.25 apart by the code; the root's scale makes them readable on the field.
constexpr float kPopScale = 3.f;
// Slightly wider than the 0.25 step, so neighbouring digits overlap by 0.05. At kPopScale a digit
// measures 0.9 by 1.2 on the field.
const Vec2 kPopDigit{0.3f, 0.4f};

// Builds two lines: the plus sign and a number of up to four digits above, the two-digit combo
// count and its word below. The component is handed each sprite, so a sprite added here without
// being assigned to it would stay as built.
void buildComboNumber(eng::Engine& e, eng::GameObject& root) {
  root.setLocalScale({kPopScale, kPopScale, 1});
  auto* c = root.addComponent<game::ComboNumber>();
  c->NumberSprite = digitRow(e, root, "Num", 4, 0.12f, kPopDigit, 30);
  // digitRow() takes no colour, so each row is tinted after it is made.
  for (auto& r : c->NumberSprite) r->color = Color::rgba8(255, 236, 120);
  eng::GameObject* plus = node(e, root, "Plus", {0, 0.12f, 0});
  c->PlusSprite = sprite(*plus, "font/digit_plus", kPopDigit, 30);
  c->PlusSprite->color = Color::rgba8(255, 236, 120);
  c->ComboNumberSprite = digitRow(e, root, "Combo", 2, -0.22f, {0.24f, 0.32f}, 30);
  for (auto& r : c->ComboNumberSprite) r->color = Color::rgba8(255, 160, 210);
  eng::GameObject* word = node(e, root, "ComboWord", {0.12f, -0.22f, 0});
  c->ComboSprite = sprite(*word, "font/combo_word", {0.8f, 0.25f}, 30);
}

void buildTotalComboNumber(eng::Engine& e, eng::GameObject& root) {
  // Works out at 2.55, a little smaller than the other two pop-ups, with a digit 0.765 wide.
  root.setLocalScale({kPopScale * 0.85f, kPopScale * 0.85f, 1});
  auto* c = root.addComponent<game::TotalComboNumber>();
  c->NumberSprite = digitRow(e, root, "Num", 6, 0, kPopDigit, 30);
}

void buildHighScoreNumber(eng::Engine& e, eng::GameObject& root) {
  root.setLocalScale({kPopScale, kPopScale, 1});
  auto* c = root.addComponent<game::HighScoreNumber>();
  c->NumberSprite = digitRow(e, root, "Num", 6, 0, kPopDigit, 30);
  // The row is left untinted here; the component receives both colours instead.
  c->BeforeHighScoreColor = Color::rgba8(255, 214, 90);
  c->AfterHighScoreColor = Color::rgba8(255, 190, 225);
  eng::GameObject* label = node(e, root, "NewRecord", {0, 0.36f, 0});
  c->HighScoreSprite = sprite(*label, "font/new_record", {1.3f, 0.27f}, 30);
}

void buildLastOne(eng::Engine& e, eng::GameObject& root) {
  root.setLayer(kLayerDefault);
  // Hangs just below the life icon it is placed on.
  eng::GameObject* ribbon = node(e, root, "Ribbon", {0, -1.25f, 0});
  sprite(*ribbon, "ui/last_one", {2.6f, 0.76f}, 40);
}

// ---- effects --------------------------------------------------------------------------

struct Burst {
  // The effects below fill the first seven fields by position, from texture to end colour, and set
  // the rest by name. Inserting or reordering a field among those seven would shift the values in
  // every brace list.
  std::string texture;
  int count = 10;
  eng::FloatRange lifetime{0.5f, 0.8f};
  eng::FloatRange speed{2.f, 4.f};
  eng::FloatRange size{0.3f, 0.5f};
  Color start{1, 1, 1, 1};
  // Alpha 0, so a particle fades out over its life unless an effect says otherwise.
  Color end{1, 1, 1, 0};
  float endScale = 0.4f;
  float gravity = 0;
  float radius = 0;
  // In degrees; a spread of 360 sends particles all around, which makes the direction matter only
  // when an effect narrows it.
  float direction = 90, spread = 360;
  float delay = 0;
};

// Gives each burst a particle system on a child of its own, since texture, colours and gravity
// belong to the whole system.
void addBurst(eng::Engine& e, eng::GameObject& root, const Burst& b) {
  // The child count serves as a running number, so successive bursts are named Particles0,
  // Particles1 and so on.
  eng::GameObject* o = node(e, root, "Particles" + std::to_string(root.childCount()));
  auto* p = o->addComponent<eng::ParticleSystem>();
  p->loop = false;
  // Runs slightly past the delay so that the burst falls inside the system's one cycle: a delay of
  // 0.2 gives a duration of 0.25. A duration that ended before the delay would leave no time for
  // the burst.
  p->duration = b.delay + 0.05f;
  p->bursts = {{b.delay, b.count}};
  p->lifetime = b.lifetime;
  p->startSpeed = b.speed;
  p->startSize = b.size;
  p->startColor = b.start;
  p->endColor = b.end;
  p->endSizeScale = b.endScale;
  p->gravityModifier = b.gravity;
  p->radius = b.radius;
  p->direction = b.direction;
  p->spread = b.spread;
  p->texture = b.texture;
  // Every burst gets the same order, above the pop-ups' 30 and the ribbon's 40.
  p->sortingOrder = 50;
}

// Adds the bursts in list order and then the EffectObject, so the particle children are already
// under the root when that component arrives.
void effect(eng::Engine& e, eng::GameObject& root, const std::vector<Burst>& bursts) {
  for (const Burst& b : bursts) addBurst(e, root, b);
  root.addComponent<game::EffectObject>();
}

// Each builder captures nothing and takes the engine as an argument, so it can be kept and run
// long after this call returns.
void registerEffects(eng::Engine& en) {
  eng::Resources& r = en.resources();
  r.registerTemplate("Effect/Clear_Effect", [](eng::Engine& e, eng::GameObject& root) {
    Burst stars{"particle/star_small",        14, {0.5f, 0.9f}, {3.f, 6.f}, {0.35f, 0.6f}, Color::rgba8(255, 240, 130),
                Color::rgba8(255, 180, 60, 0)};
    stars.gravity = 0.25f;
    Burst glow{"particle/sparkle",
               5,
               {0.35f, 0.5f},
               {0.2f, 0.8f},
               {1.2f, 1.8f},
               Color::rgba8(255, 255, 255, 240),
               Color::rgba8(255, 230, 160, 0)};
    // The glow grows while it fades, from 1.2-1.8 to about 1.9-2.9, whereas the stars keep the
    // default and shrink to 0.4 of their size.
    glow.endScale = 1.6f;
    effect(e, root, {glow, stars});
  });
  r.registerTemplate("Effect/Clear_Coin", [](eng::Engine& e, eng::GameObject& root) {
    Burst coins{"sprite/Coin",
                8,
                {0.7f, 1.0f},
                {3.f, 5.f},
                {0.4f, 0.55f},
                Color::rgba8(255, 255, 255),
                Color::rgba8(255, 255, 255, 0)};
    // Strong gravity and a spread cut from 360 to 140 degrees make the coins spout and fall back,
    // while the sparks keep the full circle.
    coins.gravity = 0.6f;
    coins.spread = 140;
    coins.endScale = 0.8f;
    Burst sparks{"particle/coin_spark",        12, {0.4f, 0.7f}, {2.f, 5.f}, {0.25f, 0.4f}, Color::rgba8(255, 230, 110),
                 Color::rgba8(255, 170, 40, 0)};
    effect(e, root, {coins, sparks});
  });
  r.registerTemplate("Effect/StarPiece_Effect", [](eng::Engine& e, eng::GameObject& root) {
    // One particle whose ranges have equal ends, so it looks the same each time. With no spread
    // and no gravity it drifts straight along the default direction, about 1.3 units in its 1.1
    // seconds.
    Burst piece{"sprite/StarPiece",
                1,
                {1.1f, 1.1f},
                {1.2f, 1.2f},
                {1.1f, 1.1f},
                Color::rgba8(255, 255, 255),
                Color::rgba8(255, 255, 255, 0)};
    piece.spread = 0;
    piece.endScale = 1.3f;
    Burst glitter{"particle/sparkle",
                  16,
                  {0.5f, 1.0f},
                  {1.5f, 3.5f},
                  {0.25f, 0.5f},
                  Color::rgba8(200, 235, 255),
                  Color::rgba8(170, 140, 255, 0)};
    effect(e, root, {piece, glitter});
  });
  r.registerTemplate("Effect/Coinget_Effect", [](eng::Engine& e, eng::GameObject& root) {
    Burst sparks{"particle/coin_spark",        8, {0.3f, 0.5f}, {1.5f, 3.f}, {0.2f, 0.35f}, Color::rgba8(255, 235, 120),
                 Color::rgba8(255, 190, 50, 0)};
    // Zero speed keeps the single flash in place while it swells from 1.0 to 1.8 in a quarter of a
    // second.
    Burst flash{"particle/sparkle",
                1,
                {0.25f, 0.25f},
                {0.f, 0.f},
                {1.0f, 1.0f},
                Color::rgba8(255, 255, 230),
                Color::rgba8(255, 240, 160, 0)};
    flash.endScale = 1.8f;
    effect(e, root, {flash, sparks});
  });
  r.registerTemplate("Effect/Damage_Effect", [](eng::Engine& e, eng::GameObject& root) {
    Burst fire{"particle/spark",
               14,
               {0.3f, 0.6f},
               {3.f, 7.f},
               {0.3f, 0.55f},
               Color::rgba8(255, 200, 80),
               Color::rgba8(255, 60, 30, 0)};
    Burst smoke{"particle/puff",
                6,
                {0.6f, 0.9f},
                {0.5f, 1.5f},
                {0.6f, 1.0f},
                Color::rgba8(120, 100, 130, 200),
                Color::rgba8(60, 50, 70, 0)};
    // The smoke doubles in size and outlives most of the fire, whose sparks are faster and last
    // 0.6 seconds at most.
    smoke.endScale = 2.f;
    effect(e, root, {smoke, fire});
  });
  r.registerTemplate("Effect/Hit_Effect", [](eng::Engine& e, eng::GameObject& root) {
    Burst puff{"particle/puff",
               5,
               {0.4f, 0.6f},
               {0.5f, 1.2f},
               {0.5f, 0.8f},
               Color::rgba8(255, 255, 255, 220),
               Color::rgba8(255, 210, 230, 0)};
    // Swells the slow puffs to between 0.9 and 1.44 while the smaller stars fly outwards past
    // them.
    puff.endScale = 1.8f;
    Burst stars{
        "particle/star_small",         7, {0.4f, 0.6f}, {2.5f, 4.5f}, {0.25f, 0.4f}, Color::rgba8(255, 250, 200),
        Color::rgba8(255, 200, 120, 0)};
    effect(e, root, {puff, stars});
  });
}

}  // namespace

// Ties each template name to its builder; nothing is built here. The names are the keys under
// which the templates are looked up, so changing one means changing it wherever it is asked for.
void registerFieldPrefabs(eng::Engine& en) {
  eng::Resources& r = en.resources();
  r.registerTemplate("prefab/Planettest", buildPlanettest);
  r.registerTemplate("prefab/common/MeteorObject",
                     [](eng::Engine& e, eng::GameObject& root) { buildMeteor(e, root, "sprite/Meteor"); });
  r.registerTemplate("prefab/common/MeteorObject_b",
                     [](eng::Engine& e, eng::GameObject& root) { buildMeteor(e, root, "sprite/Meteor_b"); });
  r.registerTemplate("prefab/common/Coin", buildCoin);
  r.registerTemplate("prefab/common/ClearStar", [](eng::Engine& e, eng::GameObject& root) {
    buildStarMarker(e, root, "sprite/ClearStar", false);
  });
  r.registerTemplate("prefab/common/Rainbow", [](eng::Engine& e, eng::GameObject& root) {
    buildStarMarker(e, root, "sprite/RainbowStar", true);
  });
  r.registerTemplate("prefab/common/CountNumber", buildCountNumber);
  r.registerTemplate("prefab/common/ComboNumber", buildComboNumber);
  r.registerTemplate("prefab/common/TotalComboNumber", buildTotalComboNumber);
  r.registerTemplate("prefab/common/HighScoreNumber", buildHighScoreNumber);
  r.registerTemplate("prefab/Last_one", buildLastOne);
  registerEffects(en);
}

}  // namespace content
