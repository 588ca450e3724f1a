#pragma once
// One background layer: drifts down by a per-frame amount that depends on its tag and wraps back to the top,
// so a column of equal tiles scrolls without end. TextureUVController scrolls a material's texture instead.
#include <string_view>

#include "game/core/object_base.h"

namespace eng {
struct Material;
}

namespace game {

class MapBGObject : public MyObjectBase<MapBGObject> {
 public:
  static constexpr float WRAP_BOTTOM = -36.f;  // at or below this height a layer jumps to WRAP_TOP
  static constexpr float WRAP_TOP = 60.f;

  bool isStartMove = false;

  // Per-frame drift of each layer tag, as a factor of the scroll speed (0 for any other tag).
  static float TagFactor(std::string_view tag);

  void update() override;
};

class TextureUVController : public MyObjectBase<TextureUVController> {
 public:
  eng::Vec2 _TextureScroll{0, 0};  // texture offset change per second
  eng::Material* MyMaterial = nullptr;

  void onStart() override;
  void update() override;

 private:
  eng::Ref<eng::Component> mMaterialOwner;
};

}  // namespace game
