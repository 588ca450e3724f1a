#include "engine/core/camera.h"

#include "engine/core/engine.h"

namespace eng {

float Camera::halfWidth() const {
  const Engine& e = engine();
  return orthographicSize * float(e.screenWidth()) / float(e.screenHeight());
}

float Camera::pixelsPerUnit() const { return float(engine().screenHeight()) / (2.f * orthographicSize); }

Vec3 Camera::screenToWorld(Vec2 px) const {
  const Engine& e = engine();
  const Vec3 c = gameObject().position();
  const float ppu = pixelsPerUnit();
  return {c.x + (px.x - e.screenWidth() * 0.5f) / ppu, c.y - (px.y - e.screenHeight() * 0.5f) / ppu, c.z};
}

Vec2 Camera::worldToScreen(Vec3 w) const {
  const Engine& e = engine();
  const Vec3 c = gameObject().position();
  const float ppu = pixelsPerUnit();
  return {e.screenWidth() * 0.5f + (w.x - c.x) * ppu, e.screenHeight() * 0.5f - (w.y - c.y) * ppu};
}

Camera* Camera::main(const Engine& e) {
  for (auto& o : e.objects()) {
    if (o->isDestroying() || o->tag() != "MainCamera" || !o->activeInHierarchy()) continue;
    if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  }
  return nullptr;
}

}  // namespace eng
