#include "engine/render/mesh_renderer.h"

#include <algorithm>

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
  if (!ctx.mayShow(centre, std::max((c[2] - c[0]).length(), (c[3] - c[1]).length()) * 0.5f)) return;
  const Vec2 uv0 = material.mainTextureOffset;
  const Vec2 uv1 = uv0 + material.mainTextureScale;
  drawTiledQuad(ctx, tex, c, uv0, uv1, material.color);
}

}  // namespace eng
