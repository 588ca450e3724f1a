#include "engine/render/trail_renderer.h"

#include <vector>

#include "engine/core/engine.h"

namespace eng {

void TrailRenderer::expire(double now) {
  while (!points_.empty() && now - points_.front().born > double(time)) points_.pop_front();
}

// Recorded after the frame's movement (ticks, tasks, physics) so the trail ends where the object is drawn.
void TrailRenderer::lateUpdate() {
  const double now = engine().time().time;
  expire(now);
  if (!emitting) return;
  const Vec2 p = gameObject().position().xy();
  if (points_.empty() || (p - points_.back().pos).length() >= minVertexDistance) points_.push_back({p, now});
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
  for (auto it = points_.rbegin(); it != points_.rend(); ++it)
    if (now - it->born <= double(time)) add(it->pos, it->born);
  drawRibbon(ctx, tex, pts, textureMode, tileLength);
}

}  // namespace eng
