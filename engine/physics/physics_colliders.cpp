// Colliders: registration (a leaving collider ends its pairs at once), the fixture built from the
// component's shape and transform, and the component's own calls.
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

// Box2D asserts on a degenerate polygon (area ~ 0), so extents never drop below this.
constexpr float kMinExtent = 0.001f;

// Uses nearly instead of == because a child's placement is worked out from world values, whose
// last digits can change as its body moves. Exact comparison would remake the fixture for such
// rounding.
bool sameGeom(const detail::ShapeGeom& a, const detail::ShapeGeom& b) {
  return nearly(a.center.x, b.center.x) && nearly(a.center.y, b.center.y) && nearly(a.angle, b.angle) &&
         nearly(a.half.x, b.half.x) && nearly(a.half.y, b.half.y);
}

const GameObject* rootOf(const GameObject& o) {
  const GameObject* r = &o;
  while (r->parent()) r = r->parent();
  return r;
}

}  // namespace

void PhysicsWorld::Impl::add(Collider2D& c) {
  if (c.state_.world) return;
  c.state_.world = &self;
  // A collider that is turned off and on again counts as a new party to contacts: takesPart
  // rejects pairs that still hold its old id. The fixture itself is made at the next sync.
  c.state_.id = nextId++;
  colliders.push_back(&c);
}

// A collider that leaves (disabled, deactivated, destroyed) ends its pairs at once, while both sides still
// exist: a collider destroyed with a delay or by a scene load is gone before the next step.
void PhysicsWorld::Impl::remove(Collider2D& c) {
  if (c.state_.world != &self) return;
  // The ends' list keeps its room between calls; a callback that removes another collider gets its own.
  std::vector<Event> ends;
  ends.swap(removeEnds);
  ends.clear();
  struct GiveBack {
    std::vector<Event>& ends;
    std::vector<Event>& home;
    // Runs on every way out of remove, so the references to both colliders are dropped. The larger
    // buffer is kept, since a nested remove may have given back its own in the meantime.
    ~GiveBack() {
      ends.clear();
      if (ends.capacity() > home.capacity()) ends.swap(home);
    }
  } giveBack{ends, removeEnds};
  const std::uint64_t id = c.state_.id;
  // Pairs leave delivered before any callback runs, so a deliver or prune that follows cannot end
  // them a second time.
  std::erase_if(delivered, [&](const Touch& t) {
    if (t.key.a != id && t.key.b != id) return false;
    ends.push_back({EventKind::End, t});
    return true;
  });
  // destroyBody takes the fixtures of the collider's own body with it; only a fixture on a rigid
  // body has to be destroyed separately.
  if (c.state_.fixture && c.state_.fixture->GetBody() != c.state_.ownBody) destroyFixture(c.state_.fixture);
  destroyBody(c.state_.ownBody);
  // Cleared before the callbacks, so a handler that removes this collider again returns at the
  // first check.
  c.state_ = {};
  std::erase(colliders, &c);
  // During a Box2D step the ends wait in pendingEnds, and step sends them after the poses are
  // written back.
  if (world.IsLocked()) pendingEnds.insert(pendingEnds.end(), ends.begin(), ends.end());
  else dispatch(ends);
}

detail::ShapeGeom PhysicsWorld::Impl::geometry(const GameObject& o, const GameObject& bodyObj,
                                               const detail::ShapeInput& in) {
  const Vec3 ls = o.lossyScale();
  detail::ShapeGeom g;
  // On the body's own object only the scale is applied, since Box2D bodies carry position and
  // angle but no scale.
  if (&bodyObj == &o) {
    g.center = {in.offset.x * ls.x, in.offset.y * ls.y};
  } else {
    const Vec3 wc = o.worldMatrix().transformPoint(Vec3(in.offset, 0));
    const Vec3 bp = bodyObj.position();
    const float ba = bodyObj.euler().z * kDegToRad;
    const float dx = wc.x - bp.x, dy = wc.y - bp.y;
    const float cs = std::cos(ba), sn = std::sin(ba);
    // Turns the world offset back by the body's angle to make it body-local. For a body at (10, 0)
    // turned 90 degrees and a centre at (10, 2), dx is 0 and dy is 2, which gives (2, 0).
    g.center = {cs * dx + sn * dy, -sn * dx + cs * dy};
    g.angle = (o.euler().z - bodyObj.euler().z) * kDegToRad;
  }
  // A circle cannot be stretched, so the larger axis scale wins; fabs keeps mirrored objects
  // positive. With scale (2, -3), a radius of 0.5 becomes 1.5 and a 2 by 1 box gets half extents
  // (2, 1.5).
  if (in.kind == 0) g.half = {in.size.x * std::max(std::fabs(ls.x), std::fabs(ls.y)), 0};
  else g.half = {std::fabs(in.size.x * ls.x) * 0.5f, std::fabs(in.size.y * ls.y) * 0.5f};
  return g;
}

void PhysicsWorld::Impl::syncCollider(Collider2D& c) {
  auto& s = c.state_;
  const GameObject& o = c.gameObject();
  const GameObject* parent = o.parent();
  const GameObject* root = rootOf(o);
  // The search up the parents is repeated only when one of these changes. The root is compared
  // too, because an ancestor can move to another tree while the direct parent stays the same.
  if (s.rbEpoch != rbEpoch || s.rbParent != parent || s.rbRoot != root) {
    s.rb.reset(o.getComponentInParent<Rigidbody2D>());
    s.rbEpoch = rbEpoch;
    s.rbParent = parent;
    s.rbRoot = root;
  }
  Rigidbody2D* rb = s.rb.get();
  // A collider whose rigid body has no b2Body does not fall back to a static body of its own.
  if (!c.isActiveAndEnabled() || (rb && !rb->state_.body)) {
    // Takes part in nothing until its body is back.
    if (s.fixture && s.fixture->GetBody() != s.ownBody) destroyFixture(s.fixture);
    s.fixture = nullptr;
    destroyBody(s.ownBody);
    s.ownBody = nullptr;
    return;
  }
  const unsigned long long ver = o.transformVersion();
  b2Body* target;
  const GameObject* bodyObj;
  if (rb) {
    // Happens when a rigid body appears above a collider that stood alone. destroyBody also clears
    // s.fixture, so the code below makes a new one on the rigid body.
    if (s.ownBody) {
      destroyBody(s.ownBody);
      s.ownBody = nullptr;
    }
    target = rb->state_.body;
    bodyObj = &rb->gameObject();
  } else {
    if (!s.ownBody) {
      // The type is left at Box2D's default, which is static.
      b2BodyDef d;
      const Vec3 p = o.position();
      d.position.Set(p.x, p.y);
      d.angle = o.euler().z * kDegToRad;
      s.ownBody = world.CreateBody(&d);
      s.ownVersion = ver;
    } else if (s.ownVersion != ver) {
      teleport(s.ownBody, o);
      s.ownVersion = ver;
    }
    target = s.ownBody;
    bodyObj = &o;
  }
  const detail::ShapeInput in = c.shapeInput();
  const bool sameBody = s.fixture && s.fixture->GetBody() == target && in == s.input;
  // An unchanged transform needs no geometry at all. A child carried along by its body does get a
  // new version, but its body-local shape comes out the same, so the later test keeps the fixture
  // and its contacts.
  if (sameBody && ver == s.geomVersion) return;
  const detail::ShapeGeom g = geometry(o, *bodyObj, in);
  s.geomVersion = ver;
  if (sameBody && sameGeom(g, s.geom)) return;

  if (s.fixture) destroyFixture(s.fixture);
  s.fixture = nullptr;
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef fd;
  if (in.kind == 0) {
    circle.m_p = toB2(g.center);
    circle.m_radius = std::max(g.half.x, kMinExtent);
    fd.shape = &circle;
  } else {
    box.SetAsBox(std::max(g.half.x, kMinExtent), std::max(g.half.y, kMinExtent), toB2(g.center), g.angle);
    fd.shape = &box;
  }
  fd.isSensor = in.trigger;
  fd.density = in.trigger ? 0.f : std::max(in.density, 0.f);  // triggers add no mass
  fd.friction = in.friction;
  fd.restitution = in.bounciness;
  fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  s.fixture = target->CreateFixture(&fd);
  s.input = in;
  s.geom = g;
  // Adding a fixture with density makes Box2D recompute the body's mass, so applyMass has to run
  // again after all colliders have synced.
  markMass(target);
}

// ---- colliders ----

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody2D>(); }
bool Collider2D::isSimulated() const {
  return state_.fixture && isActiveAndEnabled() && state_.fixture->GetBody()->IsEnabled();
}
void Collider2D::onEnable() {
  if (auto* w = engine().service<PhysicsWorld>()) w->add(*this);
}
void Collider2D::onDisable() {
  if (state_.world) state_.world->remove(*this);
}

detail::ShapeInput Collider2D::commonShapeInput(int kind, Vec2 size) const {
  // syncCollider compares this snapshot with the previous one, so an edit to a field left out of
  // it would not remake the fixture.
  detail::ShapeInput in;
  in.kind = kind;
  in.size = size;
  in.offset = offset;
  in.trigger = isTrigger;
  in.density = density;
  in.friction = friction;
  in.bounciness = bounciness;
  return in;
}

detail::ShapeInput CircleCollider2D::shapeInput() const { return commonShapeInput(0, {radius, 0}); }

detail::ShapeInput BoxCollider2D::shapeInput() const { return commonShapeInput(1, size); }

}  // namespace eng
