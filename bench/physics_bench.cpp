// Cost of one frame's physics with 80 bodies, as the frame loop runs it (edits carried to Box2D, the step,
// poses written back, callbacks delivered).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace {

using namespace eng;
using BT = Rigidbody2D::BodyType;

constexpr int kBodies = 80;

// Counts what it is told, so every callback costs a virtual call as in the game.
struct Listener final : Component {
  ENG_CLONEABLE(Listener)
  long long calls = 0;
  void onContactBegin(const Collision2D&) override { ++calls; }
  void onContactStay(const Collision2D&) override { ++calls; }
  void onContactEnd(const Collision2D&) override { ++calls; }
  void onTriggerStay(Collider2D&) override { ++calls; }
  void onTriggerEnd(Collider2D&) override { ++calls; }
};

// Moves the map root by code each frame, the way the stage scrolls under the player.
struct Scroller final : Component {
  ENG_CLONEABLE(Scroller)
  float speed = 2.f;
  void update() override {
    Vec3 p = gameObject().localPosition();
    p.y -= speed * engine().time().deltaTime;
    if (p.y < -30) p.y += 60;
    gameObject().setLocalPosition(p);
  }
};

struct World {
  Engine engine;
  PhysicsWorld* physics = engine.addModule(std::make_unique<PhysicsWorld>());

  GameObject* wall(Vec3 pos, Vec2 size) {
    GameObject* o = engine.createObject("wall");
    o->setPosition(pos);
    o->addComponent<BoxCollider2D>()->size = size;
    return o;
  }
  long long callbacks() const {
    long long n = 0;
    for (const Listener* l : engine.findObjectsOfType<Listener>()) n += l->calls;
    return n;
  }
  // Settles for a while so the measured frames are steady state, not the first fall.
  void warm(int frames) {
    for (int i = 0; i < frames; ++i) engine.frame();
  }
};

// 80 dynamic circles and boxes kept awake in a closed bin: many touching pairs, stay callbacks every step.
void BM_PhysicsPile(benchmark::State& state) {
  World w;
  w.wall({0, -10, 0}, {14, 1});
  w.wall({-7, 0, 0}, {1, 21});
  w.wall({7, 0, 0}, {1, 21});
  w.wall({0, 10, 0}, {14, 1});
  for (int i = 0; i < kBodies; ++i) {
    GameObject* o = w.engine.createObject("body");
    o->setPosition({-5.5f + float(i % 10) * 1.2f, -8.f + float(i / 10) * 1.3f, 0});
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->allowSleep = false;
    if (i % 2) o->addComponent<CircleCollider2D>()->radius = 0.5f;
    else o->addComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
    o->addComponent<Listener>();
  }
  w.warm(120);
  const long long before = w.callbacks();
  for (auto _ : state) w.engine.frame();
  state.counters["callbacks"] = benchmark::Counter(double(w.callbacks() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsPile)->Unit(benchmark::kMicrosecond);

// A play frame: one dynamic player on a rigid rope to a kinematic anchor, 79 planet, coin and meteor colliders
// under a scrolling root (statics moved by code, trigger coins, kinematic meteors).
void BM_PhysicsScrollingStage(benchmark::State& state) {
  World w;
  GameObject* map = w.engine.createObject("map");
  map->addComponent<Scroller>();
  for (int i = 0; i < kBodies - 1; ++i) {
    GameObject* o = w.engine.createObject("thing", map);
    o->setLocalPosition({-6.f + float((i * 37) % 13), -28.f + float(i) * 0.75f, 0});
    switch (i % 3) {
      case 0: o->addComponent<CircleCollider2D>()->radius = 0.8f; break;  // planet: static
      case 1: {
        auto* c = o->addComponent<CircleCollider2D>();  // coin: trigger
        c->radius = 0.3f;
        c->isTrigger = true;
        break;
      }
      default: {
        auto* rb = o->addComponent<Rigidbody2D>();  // meteor: kinematic, drifting
        rb->bodyType = BT::Kinematic;
        rb->setVelocity({std::sin(float(i)) * 1.5f, -1.f});
        o->addComponent<CircleCollider2D>()->radius = 0.4f;
      }
    }
    o->addComponent<Listener>();
  }
  GameObject* anchor = w.engine.createObject("anchor");
  anchor->setPosition({0, 4, 0});
  anchor->addComponent<Rigidbody2D>()->bodyType = BT::Kinematic;
  GameObject* player = w.engine.createObject("player");
  player->setPosition({3, 4, 0});
  auto* rb = player->addComponent<Rigidbody2D>();
  rb->allowSleep = false;
  player->addComponent<CircleCollider2D>()->radius = 0.35f;
  player->addComponent<Listener>();
  auto* rope = player->addComponent<DistanceJoint2D>();
  rope->connectedBody = anchor->getComponent<Rigidbody2D>();
  rope->distance = 3;
  w.warm(60);
  const long long before = w.callbacks();
  for (auto _ : state) w.engine.frame();
  state.counters["callbacks"] = benchmark::Counter(double(w.callbacks() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsScrollingStage)->Unit(benchmark::kMicrosecond);

}  // namespace
