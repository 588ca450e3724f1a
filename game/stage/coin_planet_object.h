#pragma once
// A planet that pays coins when cleared.
#include "game/stage/planet_object.h"

namespace game {

class CoinPlanetObject : public PlanetObject {
 public:
  ENG_CLONEABLE(CoinPlanetObject)
  int mCoinCountNum = 0;  // 0 or less: Gamesetting.CoinPlanetGetCoinNum

  void Clear(std::int64_t starBonus) override;
};

}  // namespace game
