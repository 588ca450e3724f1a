#pragma once
// The result screen, built on the result menu's first frame after ResultManager booked the run: score and high
// score, the life-limit notice, the login-day marker and the daily gift, the coin video, the stage record, the
// share image and the route of the start button. Its buttons report here by name.
#include <string>

#include "engine/core/task.h"
#include "engine/services/rewarded_video.h"
#include "game/core/object_base.h"
#include "game/runend/result_share.h"
#include "game/sound/sound_manager.h"

namespace game {

class ResultMaxLifeNotice;
class ResultGiftDay;
class ResultAdsButton;
class ResultGiftButton;
class ResultRewardPlate;
class ResultStageRecord;
class ResultShareButton;
class ResultRankingButton;

class ResultController : public ListenerBase {
 public:
  ENG_CLONEABLE(ResultController)
  // The texture path of the share image on the board.
  static constexpr const char* kScreenShotTexture = "runtime/ResultScreenShot";
  static constexpr float kScreenShotUnitsTall = 2.56f;
  // Real time a closed reward plate takes to leave the picture (its panel's leave is shorter).
  static constexpr double kPlateLeaveSeconds = 0.25;

  eng::Ref<ResultMaxLifeNotice> mMaxLifeNotice;
  eng::Ref<ResultGiftDay> mLoginDayNumber;
  eng::Ref<ResultAdsButton> mAdsButton;
  eng::Ref<ResultGiftButton> mGiftButton;
  eng::Ref<ResultRewardPlate> mRewardPlate;
  eng::Ref<ResultStageRecord> mStageRecord;
  eng::Ref<ResultShareButton> mShareButton;
  eng::Ref<ResultRankingButton> mRankButton;
  eng::Ref<eng::GameObject> mOptionButton, mBackButton;
  SoundManager::SE mLimitUpSe = SoundManager::SE::START_GAME;
  float mSeDelayTime = 0;
  eng::Ref<eng::GameObject> StageMapPrefab;  // the stage map panel; none until the map exists
  eng::Ref<eng::GameObject> mShareBoard;
  RuntimeSprite mScreenShot;

  void IsHighScore(bool v) { mIsHighScore = v; }

  void onStart() override;
  void Init();
  void ClickUpdate(eng::GameObject* clicked_object) override;
  void GiftButtonClicked();
  void AdsButtonClicked();
  void HandleShowResult(eng::RewardedVideo::Outcome result);
  void ButtonColliderSetting(bool enabled);
  eng::Task IsDrawRewardPlate();
  eng::Task CreateScreenShot();
  void remapRefs(const eng::CloneMap& m) override;

  // Where "Result_Start_Button" leads: through the stage map when it has newly reached stages to show, else
  // straight into a fresh run. The one place that decides it.
  bool StartGoesThroughMap() const;
  void RouteStartButton();

 private:
  bool mIsHighScore = false;
};

}  // namespace game
