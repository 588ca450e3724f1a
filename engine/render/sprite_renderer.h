#pragma once
// A textured rectangle on its object: the sprite is a resource path ("sprite/Coin"), its size is in world units
// and follows the object's transform (scale, z rotation, mirroring by negative scale).
#include <string>

#include "engine/render/render_component.h"

namespace eng {

class SpriteRenderer : public RenderComponent {
 public:
  ENG_CLONEABLE(SpriteRenderer)
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string spritePath, Vec2 size_ = {1, 1}) : sprite(std::move(spritePath)), size(size_) {}

  std::string sprite;      // resource path; empty or missing draws nothing
  Vec2 size{1, 1};         // world units before the object's scale
  Vec2 pivot{0.5f, 0.5f};  // the point of the rectangle on the object's position, 0..1 from bottom-left
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;

  void draw(DrawContext& ctx) override;
  std::string_view texturePath() const override { return color.a > 0 ? std::string_view(sprite) : std::string_view(); }
};

}  // namespace eng
