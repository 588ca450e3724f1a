#pragma once
// The stage map: the 36 stages as a normal and a hard row of 18 planets on the same slots, the stages reached so
// far, the switch between the rows once hard mode is unlocked, and the warp stages that can start the next run.
// After a run that reached new stages it plays the clear production: it fades in and opens them one by one.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace eng {
struct PointerEvent;
}

namespace game {

class MapController;
class MapStageNumberController;

// "prefix" followed by n in two digits ("Planet_07", "Mapopen_Effect_21").
std::string TwoDigitName(const std::string& prefix, int n);

// The stage number under a planet slot, drawn with digit sprites.
class MapStageNumber : public eng::Component {
 public:
  ENG_CLONEABLE(MapStageNumber)
  bool mIsDebug = false;
  bool mDebugIsNormal = true;
  int mDebugNumber = 1;
  std::vector<eng::Vec3> mNormalPosList;  // per digit object, ones digit first
  std::vector<eng::Vec3> mHardPosList;
  std::vector<eng::Ref<eng::GameObject>> mNumberList;  // the direct children: ones digit, tens digit
  eng::Ref<MapStageNumberController> mParentController;

  void Init(bool is_normal, int num);
  void Reset(bool is_normal, int num);
  void PositionSetting(bool is_normal);
  void ChangeSprite(int num);
  void update() override;
  void remapRefs(const eng::CloneMap& map) override;
};

class MapStageNumberController : public eng::Component {
 public:
  ENG_CLONEABLE(MapStageNumberController)
  std::array<std::string, 10> mNumberSpriteList{};
  std::vector<eng::Ref<MapStageNumber>> mNumberList;  // one per planet slot
  void Init(bool is_normal);
  // The digit sprite, or "" for an index outside the list.
  std::string GetSpriteData(int idx) const;
  void remapRefs(const eng::CloneMap& map) override;
};

// The normal and hard mode buttons; the OFF look of each is the tappable one that switches to its mode.
class MapDifficultyButton : public eng::Component {
 public:
  ENG_CLONEABLE(MapDifficultyButton)
  eng::Ref<eng::GameObject> mNormalButton;
  eng::Ref<eng::GameObject> mHardButton;
  std::vector<eng::Ref<eng::GameObject>> mNormalButtonList;  // "Normal_Button_ON", "Normal_Button_OFF"
  std::vector<eng::Ref<eng::GameObject>> mHardButtonList;    // "Hard_Button_ON", "Hard_Button_OFF"
  void Init(bool is_normal);
  void ChangeButton(bool is_normal);
  void HardButtonActive();
  static void MakeButtonList(eng::GameObject* parent, std::vector<eng::Ref<eng::GameObject>>& list,
                             const std::vector<std::string>& names);
  void remapRefs(const eng::CloneMap& map) override;
};

// The 18 planet slots in their reached and not-reached looks, and the warp marks.
class MapPlanetImage : public eng::Component {
 public:
  ENG_CLONEABLE(MapPlanetImage)
  eng::Ref<eng::GameObject> mOnImage;
  eng::Ref<eng::GameObject> mOffImage;
  std::vector<eng::Ref<eng::GameObject>> mOnImageList;
  std::vector<eng::Ref<eng::GameObject>> mOffImageList;
  eng::Ref<eng::GameObject> mStartText;  // "Planet_ON/Planet_01/Notice_01"
  void Init(bool is_normal);
  static void MakeImageList(eng::GameObject* parent, std::vector<eng::Ref<eng::GameObject>>& list);
  void ResetImageDraw(bool is_normal);
  void WarpSetting(int stage_id);
  void remapRefs(const eng::CloneMap& map) override;
};

// The animated warp mark of a planet slot.
class MapWarpController : public eng::Component {
 public:
  ENG_CLONEABLE(MapWarpController)
  eng::Ref<eng::GameObject> m_WarpText;
  eng::Ref<eng::GameObject> m_WarpEffect;
  void AnimationReset();
  void remapRefs(const eng::CloneMap& map) override;
};

// On each tappable planet slot: a press chooses that stage as the start of the next run.
class MapPlanetButton : public eng::Component {
 public:
  ENG_CLONEABLE(MapPlanetButton)
  eng::Ref<MapController> mController;
  MapController* Controller() const { return mController.get(); }
  void WarpStageSetting();
  void onPointerDown(const eng::PointerEvent&) override;
  void remapRefs(const eng::CloneMap& map) override;
};

// The map card's look follows the mode shown: one picture for the normal row, one for the hard row. A change of
// mode once the map shows is not a cut: the old card picture fades out over the new one while the new row's
// planets and numbers pop in, as short as the panels' own pops. Look only: what is reached, tappable or stored
// changes at once, as the map decides.
class MapModeLook : public eng::Component {
 public:
  ENG_CLONEABLE(MapModeLook)
  static constexpr float kSwitchSeconds = 0.25f;  // real time
  static constexpr float kPopFrom = 0.9f;         // of the row's own size
  eng::Ref<MapController> mController;
  std::string mNormalSprite, mHardSprite;
  eng::Ref<eng::GameObject> mPreviousLook;  // a picture just over the card that holds the old look as it fades
  std::vector<eng::Ref<eng::GameObject>> mPopList;  // what comes in with the new row
  // 0..1 through a switch; 1 when none plays.
  float SwitchProgress() const { return mSwitchElapsed < 0 ? 1.f : std::min(mSwitchElapsed / kSwitchSeconds, 1.f); }
  void lateUpdate() override;
  void remapRefs(const eng::CloneMap& map) override;

 private:
  void ShowSwitch(float k);
  int mShownMode = -1;  // 1 normal, 0 hard, -1 before the first look
  float mSwitchElapsed = -1;  // seconds into a switch, -1 when none plays
};

class MapController : public ListenerBase {
 public:
  ENG_CLONEABLE(MapController)
  static constexpr int kStageCount = 36;
  static constexpr int kRowStages = 18;

  eng::Ref<MapStageNumberController> mNumberController;
  eng::Ref<MapDifficultyButton> mDifficultyButton;
  eng::Ref<MapPlanetImage> mPlanetImage;
  eng::Ref<eng::GameObject> mEffectObject;  // parent of "Mapopen_Effect_01" .. "Mapopen_Effect_35"
  // What an opening effect shows, per slot (1 first): templates, copied into an effect's holder when its stage
  // first opens, so that a map that plays no production makes none of them.
  std::vector<eng::Ref<eng::GameObject>> mOpenEffectPrefabList;
  bool mIsNormalMode = true;
  int mNowStageId = 1;
  bool mNowMode = true;
  bool mIsMapClearProduction = false;
  eng::Ref<eng::GameObject> mTitleMenu;
  bool mResultToMap = false;

  bool IsNormalMode() const { return mIsNormalMode; }
  bool IsMapClearProduction() const { return mIsMapClearProduction; }
  eng::GameObject* TitleMenu() const { return mTitleMenu.get(); }
  void TitleMenu(eng::GameObject* o) { mTitleMenu = o; }
  bool IsResultToMap() const { return mResultToMap; }
  void IsResultToMap(bool v) { mResultToMap = v; }

  void onStart() override;
  void Init(bool is_normal);
  virtual void Reset(bool is_normal);
  void ClickUpdate(eng::GameObject* clicked) override;
  // The player has chosen another start stage or mode since the map was set up.
  virtual bool IsMapChange() const;
  // Opens the stage SaveData.MapViewStageId with its effect.
  void MapDraw();
  void remapRefs(const eng::CloneMap& map) override;

 private:
  void MakeOpenEffect(eng::GameObject& effect, int slot);
  eng::Task FadeProduction(bool is_normal);
  eng::Task MapOpen();
};

}  // namespace game
