#pragma once
// A ribbon along the path its object took over the last `time` seconds of game time. The newest end (at the
// object) has the start width and colour, points fade to the end values as they age.
#include <deque>
#include <string>

#include "engine/render/render_component.h"

namespace eng {

class TrailRenderer : public RenderComponent {
 public:
  ENG_CLONEABLE(TrailRenderer)

  float time = 0.5f;  // seconds a point lives
  float startWidth = 0.2f;
  float endWidth = 0.f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  std::string texture;
  TextureMode textureMode = TextureMode::Stretch;
  float tileLength = 1;
  float minVertexDistance = 0.05f;  // world units the object must move before a new point is kept
  bool emitting = true;             // false: no new points; the old ones age out

  void clear() { points_.clear(); }
  int pointCount() const { return int(points_.size()); }

  void lateUpdate() override;
  void onDisable() override { clear(); }
  void draw(DrawContext& ctx) override;

 private:
  struct Point {
    Vec2 pos;
    double born;
  };
  void expire(double now);
  std::deque<Point> points_;
};

}  // namespace eng
