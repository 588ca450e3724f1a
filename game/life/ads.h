#pragma once
// The rewarded-video client. So far only its vocabulary: the reward enumerations and the visit bits of
// SaveData.ResultVisitState.
#include "game/core/object_base.h"
#include "game/life/ads_types.h"

namespace game {

class Ads : public MySingletonObjectBase<Ads> {
 public:
  using RewardType = AdsRewardType;
  using RewardTimeType = AdsRewardTimeType;

  static constexpr int AdsViewStateResult = 1;
  static constexpr int AdsViewStateTitle = 2;
};

}  // namespace game
