#pragma once
// The swing controller: the character component the game plays with. A touch fixes the anchor, the character
// then circles it at a speed set by the rope length (the velocity is overwritten every frame, the joint holds
// the length), holding the finger shortens the rope, lifting it lets her fly on.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "game/swing/user_character.h"

namespace eng {
class Animator;
class BoxCollider2D;
class DistanceJoint2D;
struct Collision2D;
}  // namespace eng

namespace game {

class TestUserCharacter : public UserCharacter {
 public:
  ENG_CLONEABLE(TestUserCharacter)
  TestUserCharacter();  // installs the answer to the lives' question whether the character is invincible
  TestUserCharacter(const TestUserCharacter& o) = default;
  TestUserCharacter& operator=(const TestUserCharacter& o) = default;

  // Own copies of the base's references; the inherited operations never read them.
  eng::Ref<eng::DistanceJoint2D> mDistanceJoint;
  eng::Ref<eng::Animator> mAnimator;
  float mStartCalcPI = 0;  // rotation offset C of the current swing (radians), one of the exact constants
  std::shared_ptr<DamageEventArgs> mDamageEventArg;
  float mBeforeDegree = 0;  // direction of motion at the previous swing tick (radians)

  float mTouchingTime = 0;                    // counts down while the finger is held; then the rope shrinks
  eng::Ref<eng::GameObject> mModelTransform;  // child "chara01_mot", turned to face left or right
  float SwingTime = 0;                        // countdown to the next one-loop check
  float SwingOneLoopTime = 0;                 // estimated duration of one loop around the current anchor
  bool NowSwingOneLoop = false;
  eng::Vec3 EndpointPos{0, 0, 0};  // where the run ended; a continue restarts there

  bool IsInvincible = false;  // after a continue (Life reads it)
  bool IsReStart = false;     // the first second after a continue (the stage generator reads it)

  // ---- handlers ----
  void ScreenTouchStart(GameEventArgs* e) override;
  void ScreenTouching(GameEventArgs* e) override;
  void ScreenTouchRelease(GameEventArgs* e) override;
  void StartSetAnchor(GameEventArgs* e) override;
  void SettingAnchor(GameEventArgs* e) override;
  void WaitSettingAnchor(GameEventArgs* e) override;
  void GameOver(GameEventArgs* e) override;

  // ---- operations ----
  using UserCharacter::StartSetAnchor;
  void StartSetAnchor(eng::Vec3 pos, eng::Vec3 touchPos);
  void StartSetAnchor(eng::Vec3 pos) override { StartSetAnchor(pos, eng::Vec3{0, 0, 0}); }
  void UseingAnchor() override;
  void WaitUseingAnchor();
  // Linear swing speed for a rope length: proportional below AnchorDistMax (constant angular speed), floored.
  float GetRotSpeed(float dist) const;
  float CalcStartAnchorRotPI(eng::Vec3 AnchorPos, bool isReal) const;
  float CalcStartAnchorRotPI(eng::Vec3 AnchorPos) override;
  void ContinueSetUp();
  void ContinueReStart();

  using UserCharacter::SwingOneLoop;  // the event handler, beside the task of the same name
  eng::Task SwingOneLoop();
  eng::Task Invincible();
  eng::Task ReStart();

  // ---- engine hooks ----
  void onSingletonCreate() override;
  void onContactBegin(const eng::Collision2D& c) override;
  void onContactStay(const eng::Collision2D& c) override;
  void onContactEnd(const eng::Collision2D& c) override;
  void remapRefs(const eng::CloneMap& map) override;

 private:
  void ClampToField();
  void PlayTrigger(const char* set, const char* reset);
  eng::BoxCollider2D* BoxCollider() const;
};

}  // namespace game
