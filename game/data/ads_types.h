#pragma once
// The reward enumerations of the rewarded-video client. They sit with the save data, whose interval rules take
// them, so the data does not depend on the Ads component; Ads re-exports them as Ads::RewardType and
// Ads::RewardTimeType.
namespace game {

// Which interval SaveData.IsAdsViewDateOver checks.
enum class AdsRewardType : int {
  RESULT = 0,
  LIFE_UP = 1,
};

// Which view date SaveData.UpdateAdsViewDate stores.
enum class AdsRewardTimeType : int {
  SHORT = 0,
  LONG = 1,
  BOTH = 2,
};

}  // namespace game
