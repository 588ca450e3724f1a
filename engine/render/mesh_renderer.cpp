/*
 * Places a flat quad by passing its four corners through the object's world matrix, then hands the
 * tiling to drawTiledQuad, unless the colour is transparent, the texture fails to load or the
 * camera cannot see it.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

void MeshRenderer::draw(DrawContext& ctx) {
  if (material.color.a <= 0) return;
  Texture tex;
  if (!material.mainTexture.empty()) {
    tex = ctx.texture(material.mainTexture);
    if (!tex) return;  // missing art draws nothing, like a sprite
  }
  const Mat4 m = gameObject().worldMatrix();
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  const Vec2 c[4] = {m.transformPoint({-hx, -hy, 0}).xy(), m.transformPoint({hx, -hy, 0}).xy(),
                     m.transformPoint({hx, hy, 0}).xy(), m.transformPoint({-hx, hy, 0}).xy()};
  const Vec2 centre = (c[0] + c[2]) * 0.5f;
  // In a parallelogram the longer diagonal per axis gives the bounding box: a unit square turned
  // 45 degrees gets half extents of about 0.71.
  const Vec2 half{std::max(std::fabs(c[2].x - c[0].x), std::fabs(c[3].x - c[1].x)) * 0.5f,
                  std::max(std::fabs(c[2].y - c[0].y), std::fabs(c[3].y - c[1].y)) * 0.5f};
  if (!ctx.mayShowBox(centre, half)) return;
  const Vec2 uv0 = material.mainTextureOffset;
  const Vec2 uv1 = uv0 + material.mainTextureScale;
  drawTiledQuad(ctx, tex, c, uv0, uv1, material.color);
}

}  // namespace eng
