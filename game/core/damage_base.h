#pragma once
// The base of everything on the field that hurts the character: a constant spin, a scrolling texture, and a
// self-destruction that is safe to call twice (the object's own timer and Life may both remove it).
// A base of the core: the damage event carries one, the hero reports one it touched, the lives remove it.
#include "engine/core/math.h"
#include "game/core/object_base.h"

namespace eng {
class Collider2D;
struct Material;
}  // namespace eng

namespace game {

class DamageBase : public MyObjectBase<DamageBase> {
 public:
  eng::Vec3 _ObjectRotation{0, 0, 0};   // degrees per second about the object's own axes
  eng::Vec2 _TextureScroll{0, 0};       // texture offset change per second
  eng::Material* MyMaterial = nullptr;  // of the first mesh renderer on the object or below; owned by it
  eng::Ref<eng::Collider2D> RootCollider;

  bool Dead() const { return mDead; }
  void Destroy();

  void onStart() override;
  void update() override;
  std::shared_ptr<eng::Component> clone() const override;
  void assignFrom(const eng::Component& src) override;

 protected:
  // The first-frame set-up without the event subscription (meteors run it from Initialize).
  void DamageBaseSetUp();
  eng::Ref<eng::Component> mMaterialOwner;  // keeps MyMaterial from outliving its renderer

 private:
  bool mDead = false;
};

}  // namespace game
