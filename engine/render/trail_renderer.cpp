#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

void TrailRenderer::expire(double now) {
  while (count_ > 0 && now - point(0).born > double(time)) {
    head_ = (head_ + 1) % points_.size();
    --count_;
  }
}

void TrailRenderer::pushPoint(Point p) {
  if (count_ == points_.size() && head_ == 0 && points_.size() < points_.capacity()) {
    // Room a reused copy kept when it was assigned an empty ring: taken in place, the order stays.
    points_.resize(points_.capacity());
  } else if (count_ == points_.size()) {
    // Full: unroll into a larger ring, oldest first.
    std::vector<Point> bigger;
    bigger.reserve(std::max<size_t>(16, points_.size() * 2));
    for (size_t i = 0; i < count_; ++i) bigger.push_back(point(i));
    bigger.resize(bigger.capacity());
    points_.swap(bigger);
    head_ = 0;
  }
  points_[(head_ + count_) % points_.size()] = p;
  ++count_;
}

// Recorded after the frame's movement (ticks, tasks, physics) so the trail ends where the object is drawn.
void TrailRenderer::lateUpdate() {
  const double now = engine().time().time;
  expire(now);
  if (!emitting) return;
  const Vec2 p = gameObject().position().xy();
  if (count_ == 0 || (p - point(count_ - 1).pos).length() >= minVertexDistance) pushPoint({p, now});
}

void TrailRenderer::draw(DrawContext& ctx) {
  if (time <= 0) return;
  Texture tex;
  if (!texture.empty()) {
    tex = ctx.texture(texture);
    if (!tex) return;
  }
  const double now = engine().time().time;
  thread_local std::vector<RibbonPoint> pts;
  pts.clear();
  auto add = [&](Vec2 p, double born) {
    const float t = clamp01(float((now - born) / double(time)));
    pts.push_back({p, lerp(startWidth, endWidth, t), lerp(startColor, endColor, t)});
  };
  // From the object backwards, so the start values sit at the object.
  if (emitting) add(gameObject().position().xy(), now);
  for (size_t i = count_; i-- > 0;)
    if (const Point& q = point(i); now - q.born <= double(time)) add(q.pos, q.born);
  drawRibbon(ctx, tex, pts, textureMode, tileLength);
}

}  // namespace eng
