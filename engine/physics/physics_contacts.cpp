// Contact tracking and delivery: Box2D's listener records touching pairs during the step; after it the pairs
// are diffed against what the callbacks last saw and delivered as begin, stay and end.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/component_walk.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using namespace detail;

// ---- Box2D listener: record only ----

void PhysicsWorld::Impl::BeginContact(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  Collider2D* ca = colliderOf(fa);
  Collider2D* cb = colliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  Touch t = makeTouch(ca, cb, fa->IsSensor() || fb->IsSensor());
  if (!t.key.trigger && c->GetManifold()->pointCount > 0) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    t.point = fromB2(wm.points[0]);
    t.hasPoint = true;
  }
  t.contact = c;
  for (Touch& old : touching)
    if (old.contact == c) {
      old = std::move(t);
      return;
    }
  touching.push_back(std::move(t));
}

void PhysicsWorld::Impl::EndContact(b2Contact* c) {
  for (size_t i = 0; i < touching.size(); ++i)
    if (touching[i].contact == c) {
      touching[i] = std::move(touching.back());
      touching.pop_back();
      return;
    }
}

Touch PhysicsWorld::Impl::makeTouch(Collider2D* x, Collider2D* y, bool trigger) {
  if (y->state_.id < x->state_.id) std::swap(x, y);
  Touch t;
  t.key = {x->state_.id, y->state_.id, trigger};
  t.a.reset(x);
  t.b.reset(y);
  return t;
}

bool PhysicsWorld::Impl::takesPart(const Collider2D* c, std::uint64_t id) {
  return c && c->state_.id == id && c->state_.fixture && c->isActiveAndEnabled() &&
         c->state_.fixture->GetBody()->IsEnabled();
}

// ---- after the step: find, diff and deliver ----

struct PhysicsWorld::Impl::OverlapQuery : b2QueryCallback {
  b2Fixture* f = nullptr;
  std::vector<Touch>* out = nullptr;
  bool ReportFixture(b2Fixture* g) override {
    b2Body* fb = f->GetBody();
    b2Body* gb = g->GetBody();
    if (gb == fb || gb->GetType() == b2_dynamicBody) return true;  // dynamic pairs are Box2D's
    if (!f->IsSensor() && !g->IsSensor()) return true;
    for (b2JointEdge* je = fb->GetJointList(); je; je = je->next)
      if (je->other == gb && !je->joint->GetCollideConnected()) return true;
    Collider2D* d = colliderOf(g);
    if (!d || !takesPart(d, d->state_.id)) return true;
    if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, fb->GetTransform(), gb->GetTransform())) return true;
    out->push_back(makeTouch(colliderOf(f), d, true));
    return true;
  }
};

// Box2D makes no contacts between two non-dynamic bodies: trigger overlaps of kinematic bodies against
// static and kinematic ones are ours to find.
void PhysicsWorld::Impl::findKinematicOverlaps(std::vector<Touch>& out) {
  OverlapQuery q;
  q.out = &out;
  for (auto* rb : bodies) {
    b2Body* b = rb->state_.body;
    if (!b || b->GetType() != b2_kinematicBody || !b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      Collider2D* c = colliderOf(f);
      if (!c || !takesPart(c, c->state_.id)) continue;
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, b->GetTransform(), 0);
      q.f = f;
      world.QueryAABB(&q, box);
    }
  }
}

void PhysicsWorld::Impl::refreshPoint(Touch& t) {
  t.hasPoint = false;
  if (!t.contact || t.contact->GetManifold()->pointCount == 0) return;
  b2WorldManifold wm;
  t.contact->GetWorldManifold(&wm);
  t.point = fromB2(wm.points[0]);
  t.hasPoint = true;
}

void PhysicsWorld::Impl::send(Collider2D& self, Collider2D& other, const Event& ev) {
  if (ev.t.key.trigger) {
    forEachComponent(self.gameObject(), [&](Component& c) { c.onTriggerStay(other); });
    return;
  }
  Collision2D col;
  col.gameObject.reset(&other.gameObject());
  col.collider = &other;
  col.point = ev.t.point;
  col.hasPoint = ev.t.hasPoint;
  if (ev.kind == EventKind::Begin) forEachComponent(self.gameObject(), [&](Component& c) { c.onContactBegin(col); });
  else forEachComponent(self.gameObject(), [&](Component& c) { c.onContactStay(col); });
}

void PhysicsWorld::Impl::sendEnd(Collider2D* self, Collider2D* other, bool trigger) {
  if (!self) return;
  if (trigger) {
    if (!other) return;
    forEachComponent(self->gameObject(), [&](Component& c) { c.onTriggerEnd(*other); });
    return;
  }
  Collision2D col;
  if (other) {
    col.gameObject.reset(&other->gameObject());
    col.collider = other;
  }
  forEachComponent(self->gameObject(), [&](Component& c) { c.onContactEnd(col); });
}

void PhysicsWorld::Impl::dispatch(const std::vector<Event>& events) {
  for (const Event& ev : events) {
    Collider2D* a = ev.t.a.get();
    Collider2D* b = ev.t.b.get();
    if (ev.kind == EventKind::End) {
      sendEnd(a, b, ev.t.key.trigger);
      sendEnd(b, a, ev.t.key.trigger);
      continue;
    }
    // Checked once per pair: both sides hear of a touch that was real when the step ended.
    if (!takesPart(a, ev.t.key.a) || !takesPart(b, ev.t.key.b)) continue;
    send(*a, *b, ev);
    send(*b, *a, ev);
  }
}

void PhysicsWorld::Impl::deliver() {
  current.clear();
  for (const Touch& t : touching)
    if (takesPart(t.a.get(), t.key.a) && takesPart(t.b.get(), t.key.b)) current.push_back(t);
  findKinematicOverlaps(current);
  // One entry per pair, the first found winning.
  const auto byKey = [](const Touch& x, const Touch& y) { return x.key < y.key; };
  detail::stableSortInPlace(current, byKey);
  current.erase(std::unique(current.begin(), current.end(),
                            [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                current.end());

  // Events are dispatched from a local list: a handler may end pairs, which dispatches again.
  std::vector<Event> evs;
  evs.swap(events);
  evs.clear();
  auto p = delivered.begin();
  auto q = current.begin();
  while (p != delivered.end() || q != current.end()) {
    if (q == current.end() || (p != delivered.end() && p->key < q->key)) {
      evs.push_back({EventKind::End, *p});
      ++p;
    } else if (p == delivered.end() || q->key < p->key) {
      evs.push_back({q->key.trigger ? EventKind::Stay : EventKind::Begin, *q});
      ++q;
    } else {
      Touch t = *q;
      if (!t.key.trigger) refreshPoint(t);
      evs.push_back({EventKind::Stay, std::move(t)});
      ++p;
      ++q;
    }
  }
  for (Touch& t : current) t.contact = nullptr;
  delivered.swap(current);
  dispatch(evs);
  evs.clear();  // drop the references now; keep the room
  if (events.capacity() < evs.capacity()) events.swap(evs);
  prune();
}

// Pairs a handler broke (by disabling or destroying a side) end now, while both sides still exist.
void PhysicsWorld::Impl::prune() {
  // Most steps end no pair. The first end takes the list kept for its room; a prune reached from a handler
  // below gets its own.
  std::vector<Event> ends;
  bool taken = false;
  for (int round = 0; round < 16; ++round) {
    ends.clear();
    std::erase_if(delivered, [&](const Touch& t) {
      if (takesPart(t.a.get(), t.key.a) && takesPart(t.b.get(), t.key.b)) return false;
      if (!taken) {
        ends.swap(pruneEnds);
        taken = true;
      }
      ends.push_back({EventKind::End, t});
      return true;
    });
    if (ends.empty()) break;
    dispatch(ends);
  }
  if (!taken) return;
  ends.clear();  // drop the references now
  if (ends.capacity() > pruneEnds.capacity()) ends.swap(pruneEnds);
}

}  // namespace eng
