#pragma once
// The drawn rope: a two-point line from the anchor to the character and a wide trail whose head sits at the
// rope's midpoint, so the swinging rope leaves a swept band. Textures and colours show the direction of
// rotation and whether the rope is sweeping over a planet.
#include <string>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace eng {
class LineRenderer;
class TrailRenderer;
}  // namespace eng

namespace game {

class Rope : public MySingletonObjectBase<Rope> {
 public:
  eng::Ref<eng::LineRenderer> mLine;
  eng::Ref<eng::TrailRenderer> mTrail;
  eng::TrailRenderer* Trail() const { return mTrail.get(); }

  // Texture resource paths. The left ones are what the scene gave the trail and the line.
  std::string mLeftTexture;
  std::string mRightTexture;
  std::string mLeftRopeTexture;
  std::string mRightRopeTexture;
  std::string mHitLeftRopeTexture;
  std::string mHitRightRopeTexture;

  float mDefaultTrailTime = 0;
  bool isHitWall = false;
  bool isLeft = false;
  float DispWaitTime = 0.025f;
  eng::Color LeftHitColor{1, 1, 1, 1};
  eng::Color RightHitColor{1, 1, 1, 1};

  static constexpr eng::Color kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
  static constexpr eng::Color kGreen{0.f, 1.f, 0.f, 1.f};
  static constexpr eng::Color kRed{1.f, 0.f, 0.f, 1.f};

  void CheckChangeTexture(float kaku);
  // Hides the old band at once and shows the trail again shortly after (unless a wall was hit).
  eng::Task TrailReset();
  void TrailDontDispThisFrame();
  void TrailDisp();
  void ChangeColor(bool isReverse, bool ishit);
  void ChangeHitRope(bool ishit);
  // Whether the line and trail are drawn.
  bool IsShown() const;

  void StartSetAnchor(GameEventArgs* e) override;
  void SettingAnchor(GameEventArgs* e) override;
  void WaitSettingAnchor(GameEventArgs* e) override;
  void EndAnchor(GameEventArgs* e) override;
  void ScreenTouchStart(GameEventArgs* e) override;
  void ScreenTouchRelease(GameEventArgs* e) override;
  void HitWallEnter(GameEventArgs* e) override;
  void HitWallExit(GameEventArgs* e) override;

  void onStart() override;
  void remapRefs(const eng::CloneMap& map) override;

 private:
  void UpdateGeometry(bool evenBand);
  void Show(bool on);
};

}  // namespace game
