#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Box2D asserts on a degenerate polygon (area ~ 0), so extents never drop below this.
constexpr float kMinExtent = 0.001f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
Rigidbody2D* rigidbodyOf(b2Body* b) { return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer); }

b2BodyType b2type(int t) {
  switch (Rigidbody2D::BodyType(t)) {
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

bool nearly(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.f + std::fabs(a) + std::fabs(b)); }
bool sameGeom(const detail::ShapeGeom& a, const detail::ShapeGeom& b) {
  return nearly(a.center.x, b.center.x) && nearly(a.center.y, b.center.y) && nearly(a.angle, b.angle) &&
         nearly(a.half.x, b.half.x) && nearly(a.half.y, b.half.y);
}

int depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

const GameObject* rootOf(const GameObject& o) {
  const GameObject* r = &o;
  while (r->parent()) r = r->parent();
  return r;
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

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2DestructionListener {
  Impl(PhysicsWorld& owner, Vec2 g) : self(owner), world(toB2(g)) {
    world.SetContactListener(this);
    world.SetDestructionListener(this);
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
  bool adopted = false;

  // ---- Box2D listeners: record only ----

  void BeginContact(b2Contact* c) override {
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
  void EndContact(b2Contact* c) override {
    for (size_t i = 0; i < touching.size(); ++i)
      if (touching[i].contact == c) {
        touching[i] = std::move(touching.back());
        touching.pop_back();
        return;
      }
  }
  void SayGoodbye(b2Joint* j) override {
    auto* dj = reinterpret_cast<DistanceJoint2D*>(j->GetUserData().pointer);
    if (dj && dj->state_.joint == j) dj->state_.joint = nullptr;
  }
  void SayGoodbye(b2Fixture* f) override {
    if (Collider2D* c = colliderOf(f); c && c->state_.fixture == f) c->state_.fixture = nullptr;
  }

  static Touch makeTouch(Collider2D* x, Collider2D* y, bool trigger) {
    if (y->state_.id < x->state_.id) std::swap(x, y);
    Touch t;
    t.key = {x->state_.id, y->state_.id, trigger};
    t.a.reset(x);
    t.b.reset(y);
    return t;
  }

  // The collider still is the one registered under `id` and takes part in the simulation.
  static bool takesPart(const Collider2D* c, std::uint64_t id) {
    return c && c->state_.id == id && c->state_.fixture && c->isActiveAndEnabled() &&
           c->state_.fixture->GetBody()->IsEnabled();
  }

  // ---- changes to the world: never while it steps ----

  void markMass(b2Body* b) {
    if (Rigidbody2D* rb = rigidbodyOf(b)) rb->state_.massDirty = true;
  }

  void destroyJoint(b2Joint* j) {
    if (!j) return;
    j->GetUserData().pointer = 0;
    if (world.IsLocked()) deadJoints.push_back(j);
    else world.DestroyJoint(j);
  }

  void destroyFixture(b2Fixture* f) {
    if (!f) return;
    markMass(f->GetBody());
    f->GetUserData().pointer = 0;
    if (world.IsLocked()) deadFixtures.push_back(f);
    else f->GetBody()->DestroyFixture(f);
  }

  void destroyBody(b2Body* b) {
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

  void flushDead() {
    for (b2Joint* j : deadJoints) world.DestroyJoint(j);
    for (b2Fixture* f : deadFixtures) f->GetBody()->DestroyFixture(f);
    for (b2Body* b : deadBodies) world.DestroyBody(b);
    deadJoints.clear();
    deadFixtures.clear();
    deadBodies.clear();
  }

  b2Body* groundBody() {
    if (!ground) {
      b2BodyDef d;
      ground = world.CreateBody(&d);
    }
    return ground;
  }

  // A body teleported by code: wake what it touched and what it now overlaps, or they would sleep through it.
  void wakeAround(b2Body* b) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    struct Waker : b2QueryCallback {
      b2Body* self;
      bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody() != self && f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        return true;
      }
    } waker;
    waker.self = b;
    if (!b->IsEnabled()) return;  // no proxies
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) world.QueryAABB(&waker, f->GetAABB(0));
  }

  void teleport(b2Body* b, const GameObject& o) {
    const Vec3 p = o.position();
    b->SetTransform({p.x, p.y}, o.euler().z * kDegToRad);
    if (b->GetType() == b2_staticBody) wakeAround(b);
    else b->SetAwake(true);
  }

  // ---- registration ----

  void add(Rigidbody2D& rb) {
    if (rb.state_.world) return;
    rb.state_.world = &self;
    bodies.push_back(&rb);
    ++rbEpoch;
    if (!world.IsLocked()) syncBody(rb);  // so velocity and forces act on a real body at once
  }

  void remove(Rigidbody2D& rb) {
    if (rb.state_.world != &self) return;
    if (b2Body* b = rb.state_.body) {
      rb.velocity_ = fromB2(b->GetLinearVelocity());
      rb.angularVelocity_ = b->GetAngularVelocity() * kRadToDeg;
      destroyBody(b);
    }
    rb.state_ = {};
    std::erase(bodies, &rb);
    ++rbEpoch;
  }

  void add(Collider2D& c) {
    if (c.state_.world) return;
    c.state_.world = &self;
    c.state_.id = nextId++;
    colliders.push_back(&c);
  }

  // A collider that leaves (disabled, deactivated, destroyed) ends its pairs at once, while both sides still
  // exist: a collider destroyed with a delay or by a scene load is gone before the next step.
  void remove(Collider2D& c) {
    if (c.state_.world != &self) return;
    std::vector<Event> ends;
    const std::uint64_t id = c.state_.id;
    std::erase_if(delivered, [&](const Touch& t) {
      if (t.key.a != id && t.key.b != id) return false;
      ends.push_back({EventKind::End, t});
      return true;
    });
    if (c.state_.fixture && c.state_.fixture->GetBody() != c.state_.ownBody) destroyFixture(c.state_.fixture);
    destroyBody(c.state_.ownBody);
    c.state_ = {};
    std::erase(colliders, &c);
    if (world.IsLocked()) pendingEnds.insert(pendingEnds.end(), ends.begin(), ends.end());
    else dispatch(ends);
  }

  void add(DistanceJoint2D& j) {
    if (j.state_.world) return;
    j.state_.world = &self;
    joints.push_back(&j);
  }

  void remove(DistanceJoint2D& j) {
    if (j.state_.world != &self) return;
    destroyJoint(j.state_.joint);
    j.state_ = {};
    std::erase(joints, &j);
  }

  // Components enabled before the module was added never registered.
  void adopt(Engine& e) {
    adopted = true;
    for (auto& o : e.objects())
      for (auto& c : o->components()) {
        if (!c->created() || !c->isActiveAndEnabled()) continue;
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) add(*rb);
        else if (auto* col = dynamic_cast<Collider2D*>(c.get())) add(*col);
        else if (auto* j = dynamic_cast<DistanceJoint2D*>(c.get())) add(*j);
      }
  }

  // ---- before the step: carry the components' state to Box2D ----

  void sync() {
    for (auto* rb : bodies) syncBody(*rb);
    for (auto* c : colliders) syncCollider(*c);
    for (auto* rb : bodies)
      if (rb->state_.body && rb->state_.massDirty) applyMass(*rb);
    for (auto* j : joints) syncJoint(*j);
  }

  void syncBody(Rigidbody2D& rb) {
    auto& s = rb.state_;
    const GameObject& o = rb.gameObject();
    const detail::BodyConfig cfg = rb.config();
    const unsigned long long ver = o.transformVersion();
    if (!s.body) {
      b2BodyDef d;
      d.type = b2type(cfg.type);
      const Vec3 p = o.position();
      d.position.Set(p.x, p.y);
      d.angle = o.euler().z * kDegToRad;
      d.linearVelocity = toB2(rb.velocity_);
      d.angularVelocity = rb.angularVelocity_ * kDegToRad;
      d.linearDamping = cfg.drag;
      d.angularDamping = cfg.angularDrag;
      d.allowSleep = cfg.allowSleep;
      d.fixedRotation = cfg.fixedRotation;
      d.bullet = cfg.bullet;
      d.enabled = cfg.simulated;
      d.gravityScale = cfg.gravityScale;
      d.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
      s.body = world.CreateBody(&d);
      s.version = ver;
      s.applied = cfg;
      s.massDirty = true;
      return;
    }
    b2Body* b = s.body;
    if (ver != s.version) {
      teleport(b, o);
      s.version = ver;
    }
    if (cfg != s.applied) {
      const detail::BodyConfig& a = s.applied;
      if (cfg.type != a.type) {
        b->SetType(b2type(cfg.type));
        s.massDirty = true;
      }
      if (cfg.gravityScale != a.gravityScale) b->SetGravityScale(cfg.gravityScale);
      if (cfg.drag != a.drag) b->SetLinearDamping(cfg.drag);
      if (cfg.angularDrag != a.angularDrag) b->SetAngularDamping(cfg.angularDrag);
      if (cfg.fixedRotation != a.fixedRotation) {
        b->SetFixedRotation(cfg.fixedRotation);
        s.massDirty = true;
      }
      if (cfg.bullet != a.bullet) b->SetBullet(cfg.bullet);
      if (cfg.allowSleep != a.allowSleep) b->SetSleepingAllowed(cfg.allowSleep);
      if (cfg.simulated != a.simulated) b->SetEnabled(cfg.simulated);
      if (cfg.mass != a.mass || cfg.useAutoMass != a.useAutoMass) s.massDirty = true;
      s.applied = cfg;
      b->SetAwake(true);
    }
  }

  void applyMass(Rigidbody2D& rb) {
    b2Body* b = rb.state_.body;
    rb.state_.massDirty = false;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    if (rb.useAutoMass) return;
    b2MassData md;
    b->GetMassData(&md);
    const float m = std::max(rb.mass, 1e-4f);
    // Keep the shape of the inertia, scaled to the chosen mass.
    const float cc = b2Dot(md.center, md.center);
    if (md.mass > 0) md.I = (md.I - md.mass * cc) * (m / md.mass) + m * cc;
    md.mass = m;
    b->SetMassData(&md);
  }

  static detail::ShapeGeom geometry(const GameObject& o, const GameObject& bodyObj, const detail::ShapeInput& in) {
    const Vec3 ls = o.lossyScale();
    detail::ShapeGeom g;
    if (&bodyObj == &o) {
      g.center = {in.offset.x * ls.x, in.offset.y * ls.y};
    } else {
      const Vec3 wc = o.worldMatrix().transformPoint(Vec3(in.offset, 0));
      const Vec3 bp = bodyObj.position();
      const float ba = bodyObj.euler().z * kDegToRad;
      const float dx = wc.x - bp.x, dy = wc.y - bp.y;
      const float cs = std::cos(ba), sn = std::sin(ba);
      g.center = {cs * dx + sn * dy, -sn * dx + cs * dy};
      g.angle = (o.euler().z - bodyObj.euler().z) * kDegToRad;
    }
    if (in.kind == 0) g.half = {in.size.x * std::max(std::fabs(ls.x), std::fabs(ls.y)), 0};
    else g.half = {std::fabs(in.size.x * ls.x) * 0.5f, std::fabs(in.size.y * ls.y) * 0.5f};
    return g;
  }

  void syncCollider(Collider2D& c) {
    auto& s = c.state_;
    const GameObject& o = c.gameObject();
    const GameObject* parent = o.parent();
    const GameObject* root = rootOf(o);
    if (s.rbEpoch != rbEpoch || s.rbParent != parent || s.rbRoot != root) {
      s.rb.reset(o.getComponentInParent<Rigidbody2D>());
      s.rbEpoch = rbEpoch;
      s.rbParent = parent;
      s.rbRoot = root;
    }
    Rigidbody2D* rb = s.rb.get();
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
      if (s.ownBody) {
        destroyBody(s.ownBody);
        s.ownBody = nullptr;
      }
      target = rb->state_.body;
      bodyObj = &rb->gameObject();
    } else {
      if (!s.ownBody) {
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
    markMass(target);
  }

  void setLength(DistanceJoint2D& j) {
    auto* dj = static_cast<b2DistanceJoint*>(j.state_.joint);
    const float len = std::max(j.distance, b2_linearSlop);
    // Box2D clamps min to [slop, max] and max to >= min: open the range first, then close it.
    dj->SetMinLength(b2_linearSlop);
    dj->SetMaxLength(len);
    dj->SetMinLength(j.maxDistanceOnly ? b2_linearSlop : len);
    dj->SetLength(len);
    dj->GetBodyA()->SetAwake(true);
    dj->GetBodyB()->SetAwake(true);
    j.state_.appliedDistance = j.distance;
  }

  void syncJoint(DistanceJoint2D& j) {
    auto& s = j.state_;
    Rigidbody2D* a = j.getComponent<Rigidbody2D>();
    b2Body* ba = a ? a->state_.body : nullptr;
    b2Body* bb = nullptr;
    Rigidbody2D* other = j.connectedBody.get();
    if (other) bb = other->state_.body;
    else if (!j.connectedBody.raw()) bb = groundBody();  // never set: a world anchor; set but gone: no joint
    if (!j.isActiveAndEnabled() || !ba || !bb || ba == bb) {
      destroyJoint(s.joint);
      s.joint = nullptr;
      return;
    }
    const Vec3 sa = a->gameObject().lossyScale();
    detail::JointKey k;
    k.a = ba;
    k.b = bb;
    k.anchorA = {j.anchor.x * sa.x, j.anchor.y * sa.y};
    if (other) {
      const Vec3 sb = other->gameObject().lossyScale();
      k.anchorB = {j.connectedAnchor.x * sb.x, j.connectedAnchor.y * sb.y};
    } else {
      k.anchorB = j.connectedAnchor;
    }
    k.collide = j.enableCollision;
    k.maxOnly = j.maxDistanceOnly;
    if (s.joint && k == s.key) {
      if (j.distance != s.appliedDistance) setLength(j);
      return;
    }
    destroyJoint(s.joint);
    s.joint = nullptr;
    b2DistanceJointDef d;
    d.bodyA = ba;
    d.bodyB = bb;
    d.localAnchorA = toB2(k.anchorA);
    d.localAnchorB = toB2(k.anchorB);
    d.collideConnected = k.collide;
    if (j.autoConfigureDistance)
      j.distance = (ba->GetWorldPoint(d.localAnchorA) - bb->GetWorldPoint(d.localAnchorB)).Length();
    const float len = std::max(j.distance, b2_linearSlop);
    d.length = len;
    d.minLength = k.maxOnly ? 0.f : len;
    d.maxLength = len;
    d.stiffness = 0;
    d.damping = 0;
    d.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
    s.joint = world.CreateJoint(&d);
    s.key = k;
    s.appliedDistance = j.distance;
    ba->SetAwake(true);
    bb->SetAwake(true);
  }

  // ---- after the step ----

  void writeBack() {
    writeOrder.clear();
    for (auto* rb : bodies) {
      b2Body* b = rb->state_.body;
      if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
      writeOrder.push_back({depthOf(rb->gameObject()), rb});
    }
    // Parents first, so a child's world pose is set against its parent's new one.
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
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

  struct OverlapQuery : b2QueryCallback {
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
  void findKinematicOverlaps(std::vector<Touch>& out) {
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

  static void refreshPoint(Touch& t) {
    t.hasPoint = false;
    if (!t.contact || t.contact->GetManifold()->pointCount == 0) return;
    b2WorldManifold wm;
    t.contact->GetWorldManifold(&wm);
    t.point = fromB2(wm.points[0]);
    t.hasPoint = true;
  }

  template <class F>
  static void forEachComponent(GameObject& obj, F&& f) {
    if (obj.isDestroying() || !obj.activeInHierarchy()) return;
    // Snapshot: components added by a handler wait for the next callback. On the stack for the usual few.
    constexpr size_t kInline = 12;
    const size_t n = obj.components().size();
    Ref<Component> inlineComps[kInline];
    std::vector<Ref<Component>> more;
    Ref<Component>* comps = inlineComps;
    if (n > kInline) {
      more.resize(n);
      comps = more.data();
    }
    for (size_t i = 0; i < n; ++i) comps[i].reset(obj.components()[i].get());
    for (size_t i = 0; i < n; ++i) {
      Ref<Component>& r = comps[i];
      if (obj.isDestroying() || !obj.activeInHierarchy()) return;
      Component* c = r.get();
      if (!c || c->isDestroying() || !c->created()) continue;
      f(*c);
    }
  }

  static void send(Collider2D& self, Collider2D& other, const Event& ev) {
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

  static void sendEnd(Collider2D* self, Collider2D* other, bool trigger) {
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

  static void dispatch(const std::vector<Event>& events) {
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

  void deliver() {
    current.clear();
    for (const Touch& t : touching)
      if (takesPart(t.a.get(), t.key.a) && takesPart(t.b.get(), t.key.b)) current.push_back(t);
    findKinematicOverlaps(current);
    // One entry per pair, the first found winning.
    const auto byKey = [](const Touch& x, const Touch& y) { return x.key < y.key; };
    std::stable_sort(current.begin(), current.end(), byKey);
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
  void prune() {
    for (int round = 0; round < 16; ++round) {
      std::vector<Event> ends;
      std::erase_if(delivered, [&](const Touch& t) {
        if (takesPart(t.a.get(), t.key.a) && takesPart(t.b.get(), t.key.b)) return false;
        ends.push_back({EventKind::End, t});
        return true;
      });
      if (ends.empty()) return;
      dispatch(ends);
    }
  }

  void step(Engine& e, float dt) {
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
};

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

// ---- Rigidbody2D ----

detail::BodyConfig Rigidbody2D::config() const {
  detail::BodyConfig c;
  c.type = int(bodyType);
  c.gravityScale = gravityScale;
  c.mass = mass;
  c.drag = drag;
  c.angularDrag = angularDrag;
  c.useAutoMass = useAutoMass;
  c.fixedRotation = fixedRotation;
  c.simulated = simulated;
  c.bullet = bullet;
  c.allowSleep = allowSleep;
  return c;
}

Vec2 Rigidbody2D::velocity() const { return state_.body ? fromB2(state_.body->GetLinearVelocity()) : velocity_; }
void Rigidbody2D::setVelocity(Vec2 v) {
  velocity_ = v;
  if (state_.body) state_.body->SetLinearVelocity(toB2(v));
}
float Rigidbody2D::angularVelocity() const {
  return state_.body ? state_.body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}
void Rigidbody2D::setAngularVelocity(float degPerSec) {
  angularVelocity_ = degPerSec;
  if (state_.body) state_.body->SetAngularVelocity(degPerSec * kDegToRad);
}
void Rigidbody2D::addForce(Vec2 f, ForceMode2D mode) {
  if (b2Body* b = state_.body) {
    if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulseToCenter(toB2(f), true);
    else b->ApplyForceToCenter(toB2(f), true);
  } else if (mode == ForceMode2D::Impulse && mass > 0) {
    velocity_ += f / mass;
  }
}
void Rigidbody2D::addTorque(float t, ForceMode2D mode) {
  if (b2Body* b = state_.body) {
    if (mode == ForceMode2D::Impulse) b->ApplyAngularImpulse(t, true);
    else b->ApplyTorque(t, true);
  }
}
void Rigidbody2D::wakeUp() {
  if (state_.body) state_.body->SetAwake(true);
}
bool Rigidbody2D::isAwake() const { return state_.body && state_.body->IsAwake(); }
Vec2 Rigidbody2D::position() const {
  return state_.body ? fromB2(state_.body->GetPosition()) : gameObject().position().xy();
}
float Rigidbody2D::rotation() const {
  return state_.body ? state_.body->GetAngle() * kRadToDeg : gameObject().euler().z;
}
void Rigidbody2D::onEnable() {
  if (auto* w = engine().service<PhysicsWorld>()) w->add(*this);
}
void Rigidbody2D::onDisable() {
  if (state_.world) state_.world->remove(*this);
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

// ---- DistanceJoint2D ----

void DistanceJoint2D::setDistance(float d) {
  distance = d;
  if (state_.world) state_.world->applyDistance(*this);
}
Vec2 DistanceJoint2D::worldAnchor() const {
  if (state_.joint) return fromB2(state_.joint->GetAnchorA());
  return gameObject().worldMatrix().transformPoint(Vec3(anchor, 0)).xy();
}
Vec2 DistanceJoint2D::worldConnectedAnchor() const {
  if (state_.joint) return fromB2(state_.joint->GetAnchorB());
  if (Rigidbody2D* b = connectedBody.get()) return b->gameObject().worldMatrix().transformPoint(Vec3(connectedAnchor, 0)).xy();
  return connectedAnchor;
}
float DistanceJoint2D::currentLength() const {
  if (!state_.joint) return 0;
  return (state_.joint->GetAnchorB() - state_.joint->GetAnchorA()).Length();
}
void DistanceJoint2D::onEnable() {
  if (auto* w = engine().service<PhysicsWorld>()) w->add(*this);
}
void DistanceJoint2D::onDisable() {
  if (state_.world) state_.world->remove(*this);
}

}  // namespace eng
