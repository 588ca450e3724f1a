#pragma once
// A scene with a physics world, and a component that logs every physics callback it gets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace physics_test {

using namespace eng;

struct Hit {
  std::string kind;   // begin, stay, end, tstay, tend
  std::string self;   // the receiving object
  std::string other;  // "" when the other side is gone
  long long frame;
  bool hasPoint;
  Vec2 point;
};

class Recorder : public Component {
 public:
  ENG_CLONEABLE(Recorder)
  std::vector<Hit>* log = nullptr;
  // Runs after logging; lets a test act from inside a callback.
  std::function<void(Recorder&, const std::string& kind, GameObject* other)> react;

  void onContactBegin(const Collision2D& c) override { add("begin", c.gameObject.get(), c.hasPoint, c.point); }
  void onContactStay(const Collision2D& c) override { add("stay", c.gameObject.get(), c.hasPoint, c.point); }
  void onContactEnd(const Collision2D& c) override { add("end", c.gameObject.get(), c.hasPoint, c.point); }
  void onTriggerStay(Collider2D& c) override { add("tstay", &c.gameObject(), false, {}); }
  void onTriggerEnd(Collider2D& c) override { add("tend", &c.gameObject(), false, {}); }

 private:
  void add(const char* kind, GameObject* other, bool hasPoint, Vec2 p) {
    if (log)
      log->push_back({kind, gameObject().name(), other ? other->name() : "", engine().time().frameCount, hasPoint, p});
    if (react) react(*this, kind, other);
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  Engine engine;
  PhysicsWorld* world = engine.addModule(std::make_unique<PhysicsWorld>());
  std::vector<Hit> log;

  GameObject* make(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
    GameObject* o = engine.createObject(name, parent);
    o->setPosition(pos);
    o->addComponent<Recorder>()->log = &log;
    return o;
  }
  static Rigidbody2D* body(GameObject* o, Rigidbody2D::BodyType t, float gravityScale = 1) {
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->bodyType = t;
    rb->gravityScale = gravityScale;
    return rb;
  }
  static CircleCollider2D* circle(GameObject* o, float r, bool trigger = false) {
    auto* c = o->addComponent<CircleCollider2D>();
    c->radius = r;
    c->isTrigger = trigger;
    return c;
  }
  static BoxCollider2D* box(GameObject* o, Vec2 size, bool trigger = false) {
    auto* c = o->addComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Events received by `self` (from `other`, if given) of this kind.
  std::vector<Hit> of(const std::string& self, const std::string& kind, const std::string& other = "*") const {
    std::vector<Hit> out;
    for (auto& h : log)
      if (h.self == self && h.kind == kind && (other == "*" || h.other == other)) out.push_back(h);
    return out;
  }
  std::vector<Hit> all(const std::string& self) const {
    std::vector<Hit> out;
    for (auto& h : log)
      if (h.self == self) out.push_back(h);
    return out;
  }
};

// Frames of the hits, checked to be one per frame with no gap.
inline bool consecutive(const std::vector<Hit>& hs) {
  for (size_t i = 1; i < hs.size(); ++i)
    if (hs[i].frame != hs[i - 1].frame + 1) return false;
  return true;
}

}  // namespace physics_test
