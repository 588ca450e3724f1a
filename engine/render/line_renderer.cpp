#include "engine/render/line_renderer.h"

namespace eng {

void LineRenderer::draw(DrawContext& ctx) {
  if (points_.size() < 2) return;
  Texture tex;
  if (!texture.empty()) {
    tex = ctx.texture(texture);
    if (!tex) return;
  }
  const Mat4 m = useWorldSpace ? Mat4::identity() : gameObject().worldMatrix();
  // Length along the line decides width and colour, so the blend is even however the points are spaced.
  thread_local std::vector<float> along;
  along.assign(points_.size(), 0);
  for (size_t i = 1; i < points_.size(); ++i)
    along[i] = along[i - 1] + (m.transformPoint(points_[i]) - m.transformPoint(points_[i - 1])).xy().length();
  const float total = along.back();
  thread_local std::vector<RibbonPoint> pts;
  pts.clear();
  for (size_t i = 0; i < points_.size(); ++i) {
    const float t = total > 0 ? along[i] / total : float(i) / float(points_.size() - 1);
    pts.push_back({m.transformPoint(points_[i]).xy(), lerp(startWidth, endWidth, t), lerp(startColor, endColor, t)});
  }
  drawRibbon(ctx, tex, pts, textureMode, tileLength);
}

}  // namespace eng
