#pragma once
// A ribbon through a list of points (the rope): width and colour blend from the first point to the last,
// the texture runs along the length.
#include <string>
#include <vector>

#include "engine/render/render_component.h"

namespace eng {

class LineRenderer : public RenderComponent {
 public:
  ENG_CLONEABLE(LineRenderer)

  bool useWorldSpace = true;  // false: points are in the object's local space
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  std::string texture;  // resource path; empty draws plain colour
  TextureMode textureMode = TextureMode::Tile;
  float tileLength = 1;  // world units per repeat of the texture in Tile mode

  void setPositions(std::vector<Vec3> pts) { points_ = std::move(pts); }
  void setPositionCount(int n) { points_.resize(size_t(n < 0 ? 0 : n)); }
  int positionCount() const { return int(points_.size()); }
  void setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) points_[size_t(i)] = p;
  }
  Vec3 getPosition(int i) const { return i >= 0 && i < positionCount() ? points_[size_t(i)] : Vec3{}; }
  const std::vector<Vec3>& positions() const { return points_; }

  void draw(DrawContext& ctx) override;

 private:
  std::vector<Vec3> points_;
};

}  // namespace eng
