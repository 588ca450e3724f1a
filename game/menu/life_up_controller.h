#pragma once
// The life-up shop: lives bought with coins, the automatic purchase switch, and the video that restores lives
// one by one up to the limit. Shows the lives as stars and the life limit as a number, white over red while a
// purchase is possible.
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/services/rewarded_video.h"
#include "game/core/object_base.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class LifeUpController;

// True when a life can be bought now: below the limit and enough coins.
bool IsLifePurchasePossible();

class ItemBuyController : public eng::Component {
 public:
  ENG_CLONEABLE(ItemBuyController)
  eng::Ref<eng::GameObject> mOnButton;   // usable purchase button
  eng::Ref<eng::GameObject> mOffButton;  // greyed out
  eng::Ref<eng::SpriteRenderer> mTextSpriteRenderer;
  eng::Ref<eng::SpriteRenderer> mMaxTextSpriteRenderer;
  eng::Ref<eng::SpriteRenderer> mNotEnoughTextSpriteRenderer;
  std::string mOnTextSprite, mMaxTextSprite, mNotEnoughCoinSprite, mOnSprite;
  eng::Ref<LifeUpController> mLifeUpController;

  void Init() {
    ChangeButton();
    ChangeText();
  }
  void ChangeButton();
  void ChangeText();
  void ItemBuy();
  void ColliderSetting(bool enabled);
  void remapRefs(const eng::CloneMap& map) override;
};

class LimitUpNumber : public eng::Component {
 public:
  ENG_CLONEABLE(LimitUpNumber)
  std::vector<eng::Ref<eng::GameObject>> mNumberObjectList;  // limits 5, 6, 7, 8, 9, 10
  std::vector<eng::Ref<eng::GameObject>> mRedNumberList;     // 7 digits: 5 6 7 8 9 and the 1 0 of 10
  std::vector<eng::Ref<eng::GameObject>> mWhiteNumberList;
  void Init();
  void UpdateLimitNumber();
  void remapRefs(const eng::CloneMap& map) override;
};

class LifeUpStar : public eng::Component {
 public:
  ENG_CLONEABLE(LifeUpStar)
  eng::Ref<eng::GameObject> mLifeCover;
  std::vector<eng::Ref<eng::GameObject>> mLifeList;  // at least 10
  void UpdateStar();
  bool IsMax() const;
  void remapRefs(const eng::CloneMap& map) override;
};

class LifeUpAdsButton : public eng::Component {
 public:
  ENG_CLONEABLE(LifeUpAdsButton)
  eng::Ref<eng::GameObject> mAdsOnObject;
  eng::Ref<eng::GameObject> mAdsOffObject;
  void ButtonUpDate(bool is_active, bool is_button_click);
  void ColliderSetting(bool enabled);
  void remapRefs(const eng::CloneMap& map) override;
};

class AutoBuyButton : public eng::Component {
 public:
  ENG_CLONEABLE(AutoBuyButton)
  eng::Ref<eng::GameObject> mAutoBuyButton;  // carries the on/off switch
  void ChangeSprite(bool is_on_button);
  void ColliderSetting(bool enabled);
  void remapRefs(const eng::CloneMap& map) override;
};

class LifeUpController : public ListenerBase {
 public:
  ENG_CLONEABLE(LifeUpController)
  int mItemBuyCount = 1;
  eng::Ref<AutoBuyButton> mAutoBuyButton;
  eng::Ref<LifeUpAdsButton> mAdsBuyButton;
  eng::Ref<LimitUpNumber> mLimitUpNumber;
  eng::Ref<LifeUpStar> mLifeUpStar;
  eng::Ref<ItemBuyController> mBuyController;
  eng::Ref<eng::GameObject> mBackButton;
  bool mIsAdsViewing = false;

  void onStart() override;
  void Init();
  void ItemBuy();
  virtual void AdsButtonClick();
  void AutoBuyButtonClick(bool is_active);
  void HandleShowResult(eng::RewardedVideo::Outcome result);
  void UpdateAdsButton(bool is_active, bool is_button_click);
  bool IsAdsView() const;
  void ButtonCollisionSetting(bool enabled);
  void ClickUpdate(eng::GameObject* clicked) override;
  void remapRefs(const eng::CloneMap& map) override;

 private:
  void Refresh();
  static bool IsVideoUsable();
  eng::Task CheckAdsTime();
  eng::Task AutoRecovery();
  eng::Task IsDrawRewardPlate();
};

}  // namespace game
