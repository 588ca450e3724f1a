#pragma once
// The pieces of the result screen that ResultController sets up: the video and gift button pairs, the login-day
// marker, the daily-gift plates, the stage-count digits and the life-limit notice; and three small scene helpers
// of the result menu (a button that reports to a listener, a plate that closes itself, a flash).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/core/object_base.h"
#include "game/score/number_row.h"
#include "game/sound/sound_manager.h"

namespace game {

// A pressable button that reports to its listener's ClickUpdate. Presses count once PushWaitTime seconds of real
// time have passed since the button appeared, or at once after SetPushOk(true).
class ResultButton : public eng::Component {
 public:
  ENG_CLONEABLE(ResultButton)
  eng::Ref<ListenerBase> mListener;
  float PushWaitTime = 0.3f;
  void SetPushOk(bool ok) { mPushOk = ok; }
  bool PushOK() const;
  void onEnable() override;
  void onPointerDown(const eng::PointerEvent&) override;
  void remapRefs(const eng::CloneMap& m) override { m.fix(mListener); }

 private:
  double mShownAt = 0;
  bool mPushOk = false;
};

// The usable and the greyed-out video button.
class ResultAdsButton : public eng::Component {
 public:
  ENG_CLONEABLE(ResultAdsButton)
  eng::Ref<eng::GameObject> mAdsOnButton, mAdsOffButton;
  void UpdateButton(bool is_active, bool is_button_click);
  void ColliderSetting(bool enabled);
  void remapRefs(const eng::CloneMap& m) override {
    m.fix(mAdsOnButton);
    m.fix(mAdsOffButton);
  }
};

// The gift button: available today, or already taken.
class ResultGiftButton : public eng::Component {
 public:
  ENG_CLONEABLE(ResultGiftButton)
  eng::Ref<eng::GameObject> mGiftOnButton, mGiftOffButton;
  void Init();
  void ColliderSetting(bool enabled);
  void remapRefs(const eng::CloneMap& m) override {
    m.fix(mGiftOnButton);
    m.fix(mGiftOffButton);
  }
};

// One marker per day of the seven-day cycle; the current day's is shown.
class ResultGiftDay : public eng::Component {
 public:
  ENG_CLONEABLE(ResultGiftDay)
  std::vector<eng::Ref<eng::GameObject>> mLoginNumberList;
  void Init();
  void remapRefs(const eng::CloneMap& m) override {
    for (auto& r : mLoginNumberList) m.fix(r);
  }
};

// One reward plate per day of the cycle, and the effect shown with the one taken. A day's plate is made from its
// template (a child of this object, hiding the effect with it) when that day's gift is first shown: most results
// show none, and the plates would be more than half of the screen's objects.
class ResultRewardPlate : public eng::Component {
 public:
  ENG_CLONEABLE(ResultRewardPlate)
  std::vector<eng::Ref<eng::GameObject>> mRewardPlateList;        // per day; empty until made
  std::vector<eng::Ref<eng::GameObject>> mRewardPlatePrefabList;  // per day: templates
  eng::Ref<eng::GameObject> mEffectObject;
  void Init();
  void DrawPlateSetting(int login_day);
  bool IsDrawPlate() const;
  void remapRefs(const eng::CloneMap& m) override {
    for (auto& r : mRewardPlateList) m.fix(r);
    m.fix(mEffectObject);
  }

 private:
  void MakePlate(size_t day);
};

// The stage count of the run in up to four digits, kept centred.
class ResultStageRecord : public eng::Component {
 public:
  ENG_CLONEABLE(ResultStageRecord)
  static constexpr float kHalfDigitStep = 0.333f;     // world units the record moves left per extra digit
  std::vector<std::string> SpriteList;                // digit sprites 0 to 9
  std::vector<eng::Ref<eng::GameObject>> NumberList;  // up to four digit objects, left to right
  void Init();
  void remapRefs(const eng::CloneMap& m) override {
    for (auto& r : NumberList) m.fix(r);
  }

 private:
  bool mHasHome = false;
  eng::Vec3 mHome{};  // where the record stands with one digit
};

// One object per life-limit step; the one of the step just reached is shown.
class ResultMaxLifeNotice : public eng::Component {
 public:
  ENG_CLONEABLE(ResultMaxLifeNotice)
  std::vector<eng::Ref<eng::GameObject>> mLimitLifeObjectArray;
  void Init(int list_idx, int release_star);
  void remapRefs(const eng::CloneMap& m) override {
    for (auto& r : mLimitLifeObjectArray) m.fix(r);
  }
};

// Markers of the two gift objects; no behaviour.
class GiftOnController : public eng::Component {
 public:
  ENG_CLONEABLE(GiftOnController)
};
class GiftOffController : public eng::Component {
 public:
  ENG_CLONEABLE(GiftOffController)
};

// The coin and star-piece amounts of one day's gift on its plate, from the bonus lists, each time it is shown.
// The digits shown stand from the row's first place on, so a one-digit amount follows its plus sign as closely
// as a two-digit one.
class ResultGiftAmount : public eng::Component {
 public:
  ENG_CLONEABLE(ResultGiftAmount)
  int mDay = 0;
  NumberRow mCoinDigits, mStarDigits;  // ones last
  void onEnable() override;
  void remapRefs(const eng::CloneMap& m) override {
    RemapRow(mCoinDigits, m);
    RemapRow(mStarDigits, m);
  }

 private:
  std::vector<eng::Vec3> mCoinPlaces, mStarPlaces;  // the digits' authored places, left to right
};

// A reward plate closes itself: at a tap on it once mTapGuard seconds (real time) have passed, or by itself after
// mShowSeconds. The objects of mAlsoHide go with it.
class ResultPlateCloser : public eng::Component {
 public:
  ENG_CLONEABLE(ResultPlateCloser)
  float mTapGuard = 0.5f;
  float mShowSeconds = 3.5f;
  std::vector<eng::Ref<eng::GameObject>> mAlsoHide;
  void onEnable() override;
  void update() override;
  void onPointerDown(const eng::PointerEvent&) override;
  void remapRefs(const eng::CloneMap& m) override {
    for (auto& r : mAlsoHide) m.fix(r);
  }

 private:
  void Close();
  double mShownAt = 0;
};

// A white flash that fades out over mSeconds (real time) each time it is shown, with a sound, then hides itself.
class FlashFade : public eng::Component {
 public:
  ENG_CLONEABLE(FlashFade)
  float mSeconds = 0.45f;
  SoundManager::SE mSE = SoundManager::SE::SHUTTER;
  void onEnable() override;
  void update() override;

 private:
  double mShownAt = 0;
};

}  // namespace game
