#pragma once
// A ribbon along the path its object took over the last `time` seconds of game time. The newest end (at the
// object) has the start width and colour, points fade to the end values as they age.
#include <string>
#include <vector>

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

  void clear() { head_ = count_ = 0; }
  int pointCount() const { return int(count_); }

  void lateUpdate() override;
  void onDisable() override { clear(); }
  void draw(DrawContext& ctx) override;

 private:
  struct Point {
    Vec2 pos;
    double born;
  };
  void expire(double now);
  void pushPoint(Point p);
  const Point& point(size_t i) const { return points_[(head_ + i) % points_.size()]; }  // 0 = oldest

  // A ring of the live points, oldest at head_: it grows to what `time` holds and then only turns round, where
  // a deque would take and free a block every few dozen points.
  std::vector<Point> points_;
  size_t head_ = 0, count_ = 0;
};

}  // namespace eng
