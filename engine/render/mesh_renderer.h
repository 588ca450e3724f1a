#pragma once
// A quad drawn with a material whose texture can repeat and scroll (backgrounds, scrolling bands).
#include <string>

#include "engine/render/render_component.h"

namespace eng {

struct Material {
  Color color{1, 1, 1, 1};
  std::string mainTexture{};     // resource path; empty draws the plain colour
  Vec2 mainTextureOffset{0, 0};  // UV shift; whole numbers wrap around to the same picture
  Vec2 mainTextureScale{1, 1};   // repeats across the quad
};

class MeshRenderer : public RenderComponent {
 public:
  ENG_CLONEABLE(MeshRenderer)
  MeshRenderer() = default;
  explicit MeshRenderer(Material m, Vec2 size_ = {1, 1}) : material(std::move(m)), size(size_) {}

  Material material;
  Vec2 size{1, 1};  // world units before the object's scale, centred on the object

  void draw(DrawContext& ctx) override;
  std::string_view texturePath() const override {
    return material.color.a > 0 ? std::string_view(material.mainTexture) : std::string_view();
  }
};

}  // namespace eng
