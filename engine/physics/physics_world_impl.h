#pragma once
// Inside the physics world (private to engine/physics). One struct, its parts in one file each, as Box2D
// splits its world: physics_world.cpp (world step, sync and write-back), physics_contacts.cpp (contact tracking
// and delivery), physics_bodies.cpp, physics_colliders.cpp, physics_joints.cpp.
#include <box2d/box2d.h>

#include <cmath>
#include <compare>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/physics_world.h"

namespace eng {
namespace detail {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
inline Rigidbody2D* rigidbodyOf(b2Body* b) { return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer); }

inline bool nearly(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.f + std::fabs(a) + std::fabs(b)); }

// A stable sort that needs no buffer (std::stable_sort takes one from the heap on every call); the lists
// sorted here are a few dozen entries at most and mostly in order already.
template <class T, class Less>
void stableSortInPlace(std::vector<T>& v, Less less) {
  for (size_t i = 1; i < v.size(); ++i) {
    if (!less(v[i], v[i - 1])) continue;
    T x = std::move(v[i]);
    size_t j = i;
    for (; j > 0 && less(x, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
    v[j] = std::move(x);
  }
}

// A pair of colliders, lower registration id first. Contact and trigger pairs are distinct, so a collider that
// turns into a trigger ends its contacts.
struct PairKey {
  std::uint64_t a = 0, b = 0;
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

struct Touch {
  PairKey key;
  Ref<Collider2D> a, b;
  Vec2 point{};
  bool hasPoint = false;
  b2Contact* contact = nullptr;  // only between the step and the first callback
};

enum class EventKind { Begin, Stay, End };
struct Event {
  EventKind kind;
  Touch t;
};

}  // namespace detail

struct PhysicsWorld::Impl final : b2ContactListener, b2DestructionListener {
  using PairKey = detail::PairKey;
  using Touch = detail::Touch;
  using Event = detail::Event;
  using EventKind = detail::EventKind;

  Impl(PhysicsWorld& owner, Vec2 g) : self(owner), world(detail::toB2(g)) {
    world.SetContactListener(this);
    world.SetDestructionListener(this);
    // The ends of a removal or a prune are a few pairs: room for them from the start, not grown during play.
    removeEnds.reserve(kEndsRoom);
    pruneEnds.reserve(kEndsRoom);
  }
  ~Impl() override {
    // The engine frees components before its modules, without hooks: nothing below may reach them now.
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
  }

  PhysicsWorld& self;
  b2World world;
  std::vector<Rigidbody2D*> bodies;  // registered, in registration order
  std::vector<Collider2D*> colliders;
  std::vector<DistanceJoint2D*> joints;
  std::uint64_t nextId = 1;
  unsigned long long rbEpoch = 1;  // bumped when a rigid body registers or leaves
  b2Body* ground = nullptr;        // anchor of joints without a connected body
  // Kept in vectors reused from step to step, so a steady step allocates nothing.
  std::vector<Touch> touching;   // Box2D's touching pairs, kept by the listener (one entry per contact)
  std::vector<Touch> delivered;  // pairs as the callbacks last saw them, sorted by key
  std::vector<Touch> current;    // scratch of deliver(): this step's pairs
  std::vector<Event> events;     // scratch of deliver(): what the callbacks hear
  std::vector<b2Joint*> deadJoints;
  std::vector<b2Fixture*> deadFixtures;
  std::vector<b2Body*> deadBodies;
  std::vector<std::pair<int, Rigidbody2D*>> writeOrder;
  std::vector<Event> pendingEnds;  // ends of colliders that left while Box2D stepped
  std::vector<Event> removeEnds;   // scratch of remove(), kept for its room
  std::vector<Event> pruneEnds;    // scratch of prune(), kept for its room
  static constexpr size_t kEndsRoom = 8;
  bool adopted = false;

  // ---- world (physics_world.cpp) ----
  // Changes to the world: never while it steps; queued then and flushed after it.
  void markMass(b2Body* b);
  void destroyJoint(b2Joint* j);
  void destroyFixture(b2Fixture* f);
  void destroyBody(b2Body* b);
  void flushDead();
  void wakeAround(b2Body* b);
  void teleport(b2Body* b, const GameObject& o);
  void SayGoodbye(b2Joint* j) override;
  void SayGoodbye(b2Fixture* f) override;
  void adopt(Engine& e);
  void sync();
  void writeBack();
  void step(Engine& e, float dt);

  // ---- contacts (physics_contacts.cpp) ----
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  static Touch makeTouch(Collider2D* x, Collider2D* y, bool trigger);
  // The collider still is the one registered under `id` and takes part in the simulation.
  static bool takesPart(const Collider2D* c, std::uint64_t id);
  struct OverlapQuery;
  void findKinematicOverlaps(std::vector<Touch>& out);
  static void refreshPoint(Touch& t);
  static void send(Collider2D& self, Collider2D& other, const Event& ev);
  static void sendEnd(Collider2D* self, Collider2D* other, bool trigger);
  static void dispatch(const std::vector<Event>& events);
  void deliver();
  void prune();

  // ---- bodies (physics_bodies.cpp) ----
  void add(Rigidbody2D& rb);
  void remove(Rigidbody2D& rb);
  void syncBody(Rigidbody2D& rb);
  void applyMass(Rigidbody2D& rb);

  // ---- colliders (physics_colliders.cpp) ----
  void add(Collider2D& c);
  void remove(Collider2D& c);
  static detail::ShapeGeom geometry(const GameObject& o, const GameObject& bodyObj, const detail::ShapeInput& in);
  void syncCollider(Collider2D& c);

  // ---- joints (physics_joints.cpp) ----
  b2Body* groundBody();
  void add(DistanceJoint2D& j);
  void remove(DistanceJoint2D& j);
  void setLength(DistanceJoint2D& j);
  void syncJoint(DistanceJoint2D& j);
};

}  // namespace eng
