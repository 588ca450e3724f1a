#pragma once
// The player's character: the princess hanging from the rope. The game only ever creates the derived
// TestUserCharacter; this base holds what both share: the release rule, the hit flash and the edge override.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace eng {
class Animator;
class DistanceJoint2D;
class SpriteRenderer;
}  // namespace eng

namespace game {

class DamageBase;

class UserCharacter : public MySingletonObjectBase<UserCharacter> {
 public:
  UserCharacter() = default;
  UserCharacter(const UserCharacter& o) = default;
  UserCharacter& operator=(const UserCharacter& o) = default;  // a reused copy is assigned from its template

  eng::Ref<eng::DistanceJoint2D> mDistanceJoint;  // the rope
  eng::Ref<eng::Animator> mAnimator;              // the model's animator
  float mStartCalcPI = 0;                         // rotation offset of the swing (radians)
  std::shared_ptr<DamageEventArgs> mDamageEventArg;
  float mBeforeDegree = 0;  // direction of motion at the previous swing tick (radians)

  bool IsStop = false;     // no finger on the screen during a run
  bool isUpSwing = false;  // rose relative to the anchor at the last swing tick

  // Height the planets and the rope sweep compare against.
  float StarClearPosY() const;
  // Edge-of-screen override of a rotation offset: a touch in an edge band forces the direction.
  float CheckTouchPos(eng::Vec3 pos, float rad) const;
  void AddForce(float f);

  void Damaged(GameEventArgs* e) override;
  void ScreenTouchEnd(GameEventArgs* e) override;
  void EndAnchor(GameEventArgs* e) override;

  // Releases the rope. With a damage object the character keeps its velocity, else it flies on at the
  // release speed in its direction of motion.
  void EndSetAnchor(DamageBase* damage);
  // Blinks the model while Life keeps its invincibility time above zero.
  eng::Task Flash();

  // Replaced by the swing controller; the base never swings.
  using ObjectBaseCore::StartSetAnchor;
  virtual void StartSetAnchor(eng::Vec3 pos) { (void)pos; }
  virtual void UseingAnchor() {}
  virtual float CalcStartAnchorRotPI(eng::Vec3 AnchorPos) {
    (void)AnchorPos;
    return mStartCalcPI;
  }

  void onSingletonCreate() override;
  void remapRefs(const eng::CloneMap& map) override;

 protected:
  // The model's picture: the first sprite renderer on the character or its children (the one that blinks).
  eng::SpriteRenderer* ModelRenderer() const;
};

}  // namespace game
