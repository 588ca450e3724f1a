#pragma once
// The rewarded-video client: initialises the platform's video service once, tells whether a video is ready,
// plays one and reports how it ended (waiting up to 30 s for a video to become ready), and pays the coin reward
// of the result screen's video with its own two-digit plate.
#include <array>
#include <functional>
#include <string>

#include "engine/core/task.h"
#include "engine/services/rewarded_video.h"
#include "game/core/object_base.h"
#include "game/data/ads_types.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class Ads : public MySingletonObjectBase<Ads> {
 public:
  using RewardType = AdsRewardType;
  using RewardTimeType = AdsRewardTimeType;
  using Outcome = eng::RewardedVideo::Outcome;
  using Callback = std::function<void(Outcome)>;

  static constexpr int AdsViewStateResult = 1;
  static constexpr int AdsViewStateTitle = 2;
  static constexpr const char* kPlacement = "rewardedVideo";
  static constexpr int kMaxChecks = 60;          // readiness questions answered "no" before giving up
  static constexpr double kCheckInterval = 0.5;  // seconds between them

  eng::Ref<eng::GameObject> mRewardObject;
  eng::Ref<eng::GameObject> mConinEffect;
  std::array<eng::Ref<eng::SpriteRenderer>, 2> mCoinRenderList;  // units, tens
  std::array<std::string, 10> mCoinSpriteList;
  bool mIsIOsDevice = true;
  std::string mIOsDeviceId;
  std::string mAndroidDevice;
  int mCheckCount = 0;
  bool mDbgFlg = true;  // no service: every video counts as watched
  Callback mCallBackFunc;

  void Init();
  bool IsAdsInitialize();
  void Play(Callback func);
  void Reward();
  void EffectClear();
  bool IsDrawPlate() const;
  bool IsInitialized() const { return mIsInitialize; }

  void update() override;

 private:
  eng::RewardedVideo* service();
  eng::Task PlayCheck();
  bool mIsInitialize = false;
};

}  // namespace game
