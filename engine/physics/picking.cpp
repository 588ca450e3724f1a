/*
 * Casts rays against sphere and box shapes, and turns pointer presses into messages for the object
 * that was hit. A collider joins the module's list when it is created and leaves it when it is
 * destroyed; its listedIn_ pointer keeps it from being listed twice. The ray cast goes through
 * that list, or through the whole scene when the engine has no PickModule, and keeps the nearest
 * hit. A press casts one ray and stores the object hit as the target, and later drag and up
 * messages go to that target without another cast.
 */
#include "engine/physics/picking.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/component_walk.h"

namespace eng {
namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool SphereCollider::raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance) const {
  const GameObject& o = gameObject();
  const Vec3 c = o.worldMatrix().transformPoint(center);
  const Vec3 s = o.lossyScale();
  const float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  // |origin + t dir - c|^2 = r^2 with |dir| = 1
  const Vec3 m = origin - c;
  // Quadratic in t with dir of length 1, so the leading coefficient is 1 and b is half the usual
  // middle term. From z = -10 along +z at a sphere of radius 2 around the origin: b = -10, cc =
  // 96, disc = 4, t = 10 - 2 = 8.
  const float b = m.x * dir.x + m.y * dir.y + m.z * dir.z;
  const float cc = m.x * m.x + m.y * m.y + m.z * m.z - r * r;
  if (cc <= 0) return false;  // starts inside
  const float disc = b * b - cc;
  // The origin is outside here, so a positive b means the sphere lies behind the ray.
  if (disc < 0 || b > 0) return false;
  const float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxDistance) return false;
  distance = t;
  return true;
}

bool BoxCollider::raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance) const {
  // In the box's local space the ray keeps its parameter t, so t stays a world distance.
  const Mat4 inv = gameObject().worldMatrix().inverseAffine();
  // The local direction must not be normalised again. With a z scale of 2, a unit box at the
  // origin and a ray from z = -10: lo.z = -5, ld.z = 0.5, and the near face gives (-0.5 + 5) / 0.5
  // = 9, the world distance to the face at z = -1.
  const Vec3 lo = inv.transformPoint(origin);
  const Vec3 ld = inv.transformVector(dir);
  if (!finite(lo) || !finite(ld)) return false;  // zero scale
  const float o[3] = {lo.x, lo.y, lo.z};
  const float d[3] = {ld.x, ld.y, ld.z};
  const float c[3] = {center.x, center.y, center.z};
  const float h[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  // Each axis cuts the ray to the span between two faces; the box is hit where all three spans
  // overlap, and tmin ends up as the entry point.
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float a = c[i] - h[i], b = c[i] + h[i];
    if (o[i] < a || o[i] > b) inside = false;
    // A ray parallel to these faces would divide by almost zero. It either stays between them all
    // the way or misses.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < a || o[i] > b) return false;
      continue;
    }
    float t1 = (a - o[i]) / d[i], t2 = (b - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    // Strictly greater, so a flat panel, whose entry and exit are equal, can still be hit.
    if (tmin > tmax) return false;
  }
  if (inside || tmin < 0 || tmin > maxDistance) return false;
  distance = tmin;
  return true;
}

// ---- the list of pick colliders ----

void Collider3D::onCreate() {
  if (auto* m = engine().service<PickModule>()) m->list(*this, engine());
}

void Collider3D::onDestroy() {
  if (listedIn_) listedIn_->unlist(*this);
}

void PickModule::adopt(const Engine& e) {
  adopted_ = true;
  // Colliders not yet created are passed over here; their own onCreate lists them.
  for (Collider3D* col : e.findObjectsOfType<Collider3D>(true))
    if (col->created() && !col->listedIn_) {
      col->listedIn_ = this;
      colliders_.push_back(col);
    }
}

const std::vector<Collider3D*>& PickModule::colliders(const Engine& e) {
  if (!adopted_) adopt(e);
  return colliders_;
}

void PickModule::list(Collider3D& c, const Engine& e) {
  if (!adopted_) adopt(e);  // lists c too
  if (c.listedIn_) return;
  c.listedIn_ = this;
  colliders_.push_back(&c);
}

void PickModule::unlist(Collider3D& c) {
  if (c.listedIn_ != this) return;
  c.listedIn_ = nullptr;
  std::erase(colliders_, &c);
}

namespace {

// Whether a comes before b in the order the scene holds them: objects by creation, then components on one object.
bool earlier(const Engine& e, const Collider3D& a, const Collider3D& b) {
  const GameObject* oa = &a.gameObject();
  const GameObject* ob = &b.gameObject();
  if (oa == ob) {
    for (auto& c : oa->components()) {
      if (c.get() == &a) return true;
      if (c.get() == &b) return false;
    }
    return false;
  }
  // Walks the objects until it meets either one, which is linear in the scene, but the cast only
  // asks when two distances are exactly equal.
  for (auto& o : e.objects()) {
    if (o.get() == oa) return true;
    if (o.get() == ob) return false;
  }
  return false;
}

}  // namespace

RaycastHit Picking::raycast(const Engine& e, Vec3 origin, Vec3 dir, float maxDistance, unsigned layerMask) {
  RaycastHit best;
  const float len = dir.length();
  // Written as a negation so that a NaN length is refused along with zero.
  if (!(len > 0)) return best;
  dir = dir / len;
  if (PickModule* m = e.service<PickModule>()) {
    for (Collider3D* col : m->colliders(e)) {
      if (!col->isActiveAndEnabled()) continue;
      GameObject& o = col->gameObject();
      if (o.isDestroying()) continue;
      // Layers outside 0 to 31 have no bit in the mask and shifting by them would be undefined, so
      // they pass the filter whatever the mask is.
      if (o.layer() >= 0 && o.layer() < 32 && !(layerMask & (1u << o.layer()))) continue;
      float t = 0;
      if (!col->raycast(origin, dir, maxDistance, t)) continue;
      // Equal distances go to the earlier object, as a walk over the scene would find them.
      if (best && (t > best.distance || (t == best.distance && !earlier(e, *col, *best.collider)))) continue;
      best.collider = col;
      best.gameObject = &o;
      best.distance = t;
      best.point = origin + dir * t;
    }
    return best;
  }
  // No module (tools and tests that cast by hand): walk the scene.
  for (auto& o : e.objects()) {
    if (o->isDestroying() || !o->activeInHierarchy()) continue;
    if (o->layer() >= 0 && o->layer() < 32 && !(layerMask & (1u << o->layer()))) continue;
    for (auto& c : o->components()) {
      auto* col = dynamic_cast<Collider3D*>(c.get());
      if (!col || !col->isActiveAndEnabled()) continue;
      float t = 0;
      if (!col->raycast(origin, dir, maxDistance, t)) continue;
      // The walk goes in scene order, so keeping the first of equal distances gives the same
      // winner as the list above.
      if (best && t >= best.distance) continue;
      best.collider = col;
      best.gameObject = o.get();
      best.distance = t;
      best.point = origin + dir * t;
    }
  }
  return best;
}

void PickModule::pickPhase(Engine& e) {
  const Pointer& p = e.pointer();
  if (!p.down && !p.held && !p.up) return;
  PointerEvent ev;
  ev.screen = p.position;
  if (Camera* cam = Camera::main(e)) {
    ev.world = cam->screenToWorld(p.position);
    lastWorld_ = ev.world;
  } else {
    // Without a main camera, drag and up still carry the last known world position.
    ev.world = lastWorld_;
  }
  if (p.down) {
    // Cleared before the cast, so a press that hits nothing leaves no target for the drag and up
    // that follow.
    target_.reset();
    if (!Camera::main(e)) return;
    const RaycastHit hit = Picking::raycast(e, {ev.world.x, ev.world.y, rayStartZ}, {0, 0, 1}, rayLength, layerMask);
    if (!hit) return;
    // Set before the handlers run, so pressed() already names this object inside onPointerDown.
    target_.reset(hit.gameObject);
    forEachComponent(*hit.gameObject, [&](Component& c) { c.onPointerDown(ev); });
    return;
  }
  GameObject* t = target_.get();
  if (!t) return;
  if (p.up) {
    // Cleared before the handlers run, so pressed() is null inside onPointerUp; t still holds the
    // object for the loop.
    target_.reset();
    forEachComponent(*t, [&](Component& c) { c.onPointerUp(ev); });
  } else {
    forEachComponent(*t, [&](Component& c) { c.onPointerDrag(ev); });
  }
}

}  // namespace eng
