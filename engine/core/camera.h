#pragma once
// Orthographic camera: maps logical screen pixels (origin top-left, y down) to world units (y up).
#include "engine/core/object.h"

namespace eng {

class Camera : public Component {
 public:
  ENG_CLONEABLE(Camera)
  // Half of the visible height in world units. 12.444 shows a half-width of 7 on a 9:16 screen.
  float orthographicSize = 7.f * 16.f / 9.f;
  int depth = 0;               // cameras draw in increasing depth (the UI camera on top)
  unsigned cullingMask = ~0u;  // bit n set: objects on layer n are drawn
  bool clearColor = false;     // fill with background before drawing
  Color background{0, 0, 0, 1};

  float halfHeight() const { return orthographicSize; }
  float halfWidth() const;            // from the engine's screen aspect
  Vec3 screenToWorld(Vec2 px) const;  // z of the result is the camera's z
  Vec2 worldToScreen(Vec3 world) const;
  float pixelsPerUnit() const;

  // The first active, enabled camera tagged "MainCamera" (or nullptr).
  static Camera* main(const Engine& e);
};

}  // namespace eng
