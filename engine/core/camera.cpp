/*
 * Turns screen pixels into world positions and back through coordinates that run from -1 to 1
 * across the view, centred on the camera's object, and picks the main camera from the scene.
 */
#include "engine/core/camera.h"

#include "engine/core/engine.h"

namespace eng {

float Camera::halfWidth() const {
  const Engine& e = engine();
  return orthographicSize * (float(e.screenWidth()) / float(e.screenHeight()));
}

float Camera::pixelsPerUnit() const { return float(engine().screenHeight()) / (2.f * orthographicSize); }

// Through normalised coordinates, so the screen's edge maps to exactly the visible half-width.
Vec3 Camera::screenToWorld(Vec2 px) const {
  const Engine& e = engine();
  const Vec3 c = gameObject().position();
  const float nx = px.x / float(e.screenWidth()) * 2.f - 1.f;
  // Screen y grows downward and world y upward, so pixel row 0 maps to 1.
  const float ny = 1.f - px.y / float(e.screenHeight()) * 2.f;
  return {c.x + nx * halfWidth(), c.y + ny * halfHeight(), c.z};
}

Vec2 Camera::worldToScreen(Vec3 w) const {
  const Engine& e = engine();
  const Vec3 c = gameObject().position();
  const float nx = (w.x - c.x) / halfWidth();
  const float ny = (w.y - c.y) / halfHeight();
  return {(nx + 1.f) * 0.5f * float(e.screenWidth()), (1.f - ny) * 0.5f * float(e.screenHeight())};
}

Camera* Camera::main(const Engine& e) {
  for (auto& o : e.objects()) {
    // An object whose camera is missing or disabled does not end the search; the next tagged one
    // is tried.
    if (o->isDestroying() || o->tag() != "MainCamera" || !o->activeInHierarchy()) continue;
    if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  }
  return nullptr;
}

}  // namespace eng
