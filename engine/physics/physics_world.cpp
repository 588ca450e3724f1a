// The world step: carries edits to Box2D before the step, steps, writes poses back, then delivers the
// contacts (physics_contacts.cpp). Bodies, colliders and joints sync in their own files.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/physics/physics_world_impl.h"

namespace eng {

using namespace detail;

namespace {

int depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// ---- changes to the world: never while it steps ----

void PhysicsWorld::Impl::markMass(b2Body* b) {
  if (Rigidbody2D* rb = rigidbodyOf(b)) rb->state_.massDirty = true;
}

void PhysicsWorld::Impl::destroyJoint(b2Joint* j) {
  if (!j) return;
  j->GetUserData().pointer = 0;
  if (world.IsLocked()) deadJoints.push_back(j);
  else world.DestroyJoint(j);
}

void PhysicsWorld::Impl::destroyFixture(b2Fixture* f) {
  if (!f) return;
  markMass(f->GetBody());
  f->GetUserData().pointer = 0;
  if (world.IsLocked()) deadFixtures.push_back(f);
  else f->GetBody()->DestroyFixture(f);
}

void PhysicsWorld::Impl::destroyBody(b2Body* b) {
  if (!b) return;
  b->GetUserData().pointer = 0;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (Collider2D* c = colliderOf(f); c && c->state_.fixture == f) c->state_.fixture = nullptr;
    f->GetUserData().pointer = 0;
  }
  for (b2JointEdge* je = b->GetJointList(); je; je = je->next) {
    auto* dj = reinterpret_cast<DistanceJoint2D*>(je->joint->GetUserData().pointer);
    if (dj && dj->state_.joint == je->joint) dj->state_.joint = nullptr;
    je->joint->GetUserData().pointer = 0;
  }
  if (world.IsLocked()) deadBodies.push_back(b);
  else world.DestroyBody(b);
}

void PhysicsWorld::Impl::flushDead() {
  for (b2Joint* j : deadJoints) world.DestroyJoint(j);
  for (b2Fixture* f : deadFixtures) f->GetBody()->DestroyFixture(f);
  for (b2Body* b : deadBodies) world.DestroyBody(b);
  deadJoints.clear();
  deadFixtures.clear();
  deadBodies.clear();
}

namespace {

// A fixture's broad-phase proxies (Box2D keeps them protected; a pointer to the member reaches them).
struct FixtureProxies : b2Fixture {
  static constexpr b2FixtureProxy* b2Fixture::*list = &FixtureProxies::m_proxies;
  static constexpr int32 b2Fixture::*count = &FixtureProxies::m_proxyCount;
};

}  // namespace

// A body teleported by code: wake what it touched and what it now overlaps, or they would sleep through it.
// "Overlaps" is what a broad-phase query of each of its fixtures' boxes reports: a body with a fixture whose fat
// box touches one of them. Only bodies that can wake count, and they are the few rigid bodies, so they are tested
// directly instead of querying the tree once per moved collider (the scrolling field moves dozens each step).
void PhysicsWorld::Impl::wakeAround(b2Body* b) {
  for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
  if (!b->IsEnabled()) return;  // no proxies
  const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
  for (Rigidbody2D* rb : bodies) {
    b2Body* other = rb->state_.body;
    if (!other || other == b || other->GetType() == b2_staticBody) continue;
    bool touches = false;
    for (b2Fixture* of = other->GetFixtureList(); of && !touches; of = of->GetNext()) {
      const b2FixtureProxy* proxies = of->*FixtureProxies::list;
      for (int32 i = 0; i < of->*FixtureProxies::count && !touches; ++i) {
        const b2AABB& fat = bp.GetFatAABB(proxies[i].proxyId);
        for (b2Fixture* f = b->GetFixtureList(); f && !touches; f = f->GetNext())
          touches = b2TestOverlap(fat, f->GetAABB(0));
      }
    }
    if (touches) other->SetAwake(true);
  }
}

void PhysicsWorld::Impl::teleport(b2Body* b, const GameObject& o) {
  const Vec3 p = o.position();
  b->SetTransform({p.x, p.y}, o.euler().z * kDegToRad);
  if (b->GetType() == b2_staticBody) wakeAround(b);
  else b->SetAwake(true);
}

void PhysicsWorld::Impl::SayGoodbye(b2Joint* j) {
  auto* dj = reinterpret_cast<DistanceJoint2D*>(j->GetUserData().pointer);
  if (dj && dj->state_.joint == j) dj->state_.joint = nullptr;
}

void PhysicsWorld::Impl::SayGoodbye(b2Fixture* f) {
  if (Collider2D* c = colliderOf(f); c && c->state_.fixture == f) c->state_.fixture = nullptr;
}

// ---- registration ----

// Components enabled before the module was added never registered.
void PhysicsWorld::Impl::adopt(Engine& e) {
  adopted = true;
  for (auto& o : e.objects())
    for (auto& c : o->components()) {
      if (!c->created() || !c->isActiveAndEnabled()) continue;
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) add(*rb);
      else if (auto* col = dynamic_cast<Collider2D*>(c.get())) add(*col);
      else if (auto* j = dynamic_cast<DistanceJoint2D*>(c.get())) add(*j);
    }
}

// ---- the step ----

void PhysicsWorld::Impl::sync() {
  for (auto* rb : bodies) syncBody(*rb);
  for (auto* c : colliders) syncCollider(*c);
  for (auto* rb : bodies)
    if (rb->state_.body && rb->state_.massDirty) applyMass(*rb);
  for (auto* j : joints) syncJoint(*j);
}

void PhysicsWorld::Impl::writeBack() {
  writeOrder.clear();
  for (auto* rb : bodies) {
    b2Body* b = rb->state_.body;
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    writeOrder.push_back({depthOf(rb->gameObject()), rb});
  }
  // Parents first, so a child's world pose is set against its parent's new one.
  detail::stableSortInPlace(writeOrder, [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, rb] : writeOrder) {
    b2Body* b = rb->state_.body;
    GameObject& o = rb->gameObject();
    const b2Vec2 p = b->GetPosition();
    const Vec3 cur = o.position();
    const bool moved = p.x != cur.x || p.y != cur.y;
    const float deg = b->GetAngle() * kRadToDeg;
    Vec3 e = o.euler();
    const bool turned = !rb->fixedRotation && !nearly(e.z, deg);
    if (!moved && !turned) continue;  // asleep or resting: leave the transform (and its children) alone
    if (moved) o.setPosition({p.x, p.y, cur.z});
    if (turned) {
      e.z = deg;
      o.setEuler(e);
    }
    rb->state_.version = o.transformVersion();
  }
}

void PhysicsWorld::Impl::step(Engine& e, float dt) {
  if (!adopted) adopt(e);
  sync();
  world.Step(dt, self.velocityIterations, self.positionIterations);
  flushDead();
  writeBack();
  if (!pendingEnds.empty()) {
    std::vector<Event> ends;
    ends.swap(pendingEnds);
    dispatch(ends);
  }
  deliver();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Vec2 gravity) : impl_(std::make_unique<Impl>(*this, gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsPhase(Engine& e) {
  const float dt = e.time().deltaTime;
  if (dt <= 0) return;  // paused
  impl_->step(e, dt);
  ++steps_;
}

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) { impl_->world.SetGravity(toB2(g)); }
bool PhysicsWorld::stepping() const { return impl_->world.IsLocked(); }
b2World& PhysicsWorld::b2world() { return impl_->world; }

void PhysicsWorld::add(Rigidbody2D& rb) { impl_->add(rb); }
void PhysicsWorld::remove(Rigidbody2D& rb) { impl_->remove(rb); }
void PhysicsWorld::add(Collider2D& c) { impl_->add(c); }
void PhysicsWorld::remove(Collider2D& c) { impl_->remove(c); }
void PhysicsWorld::add(DistanceJoint2D& j) { impl_->add(j); }
void PhysicsWorld::remove(DistanceJoint2D& j) { impl_->remove(j); }
void PhysicsWorld::applyDistance(DistanceJoint2D& j) {
  if (j.state_.joint && !impl_->world.IsLocked()) impl_->setLength(j);
}

}  // namespace eng
