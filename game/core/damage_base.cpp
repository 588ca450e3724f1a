/*
 * Runs the motion and removal shared by damaging objects: set-up finds the parent's collider and
 * the first mesh renderer's material, update scrolls that material and turns the object by
 * per-second rates, and Destroy acts on the first call after set-up and ignores repeats. The
 * material is a bare pointer, so update also checks the reference to its renderer before using it.
 */
#include "game/core/damage_base.h"

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "engine/render/mesh_renderer.h"

namespace game {

// The copied pointer would still name the source's material, so the copy goes without one until
// its own set-up runs.
std::shared_ptr<eng::Component> DamageBase::clone() const {
  auto c = eng::cloneAs<DamageBase>(*this);
  auto& d = static_cast<DamageBase&>(*c);
  d.MyMaterial = nullptr;
  d.mMaterialOwner.reset();
  return c;
}

void DamageBase::assignFrom(const eng::Component& src) {
  eng::assignAs<DamageBase>(*this, src);
  MyMaterial = nullptr;
  mMaterialOwner.reset();
}

void DamageBase::DamageBaseSetUp() {
  mDead = false;
  RootCollider.reset();
  if (eng::GameObject* parent = gameObject().parent()) {
    RootCollider = parent->getComponent<eng::Collider2D>();
    // A template root's collider only measures the object's size for placement; it must not collide in play.
    if (eng::Collider2D* c = RootCollider.get(); c && parent->tag() != "DamageObject") c->setEnabled(false);
  }
  MyMaterial = nullptr;
  mMaterialOwner.reset();
  if (auto* mr = gameObject().getComponentInChildren<eng::MeshRenderer>(true)) {
    MyMaterial = &mr->material;
    mMaterialOwner = mr;
  }
}

void DamageBase::onStart() {
  ObjectBaseCore::onStart();
  DamageBaseSetUp();
}

void DamageBase::update() {
  const float dt = engine().time().deltaTime;
  if (MyMaterial && mMaterialOwner) {
    eng::Vec2 o = MyMaterial->mainTextureOffset + _TextureScroll * dt;
    // The offset wraps on the side it scrolls towards: 0.99 plus a step of 0.02 gives 1.01, which
    // becomes 0.01.
    if (_TextureScroll.x > 0 && o.x >= 1) o.x -= 1;
    if (_TextureScroll.x < 0 && o.x <= 0) o.x += 1;
    if (_TextureScroll.y > 0 && o.y >= 1) o.y -= 1;
    if (_TextureScroll.y < 0 && o.y <= 0) o.y += 1;
    MyMaterial->mainTextureOffset = o;
  }
  if (_ObjectRotation.x != 0 || _ObjectRotation.y != 0 || _ObjectRotation.z != 0)
    gameObject().setLocalEuler(gameObject().localEuler() + _ObjectRotation * dt);
}

void DamageBase::Destroy() {
  if (mDead || isDestroying()) return;
  mDead = true;
  engine().destroy(&gameObject());
}

}  // namespace game
