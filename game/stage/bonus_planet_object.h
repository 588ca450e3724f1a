#pragma once
// A planet that pays a star piece, or coins when the draw misses.
#include "game/stage/planet_object.h"

namespace game {

class BonusPlanetObject : public PlanetObject {
 public:
  ENG_CLONEABLE(BonusPlanetObject)
  int mCoinCountNum = 0;          // 0 or less: Gamesetting.CoinPlanetGetCoinNum
  int mPopStarChipPercent = 100;  // 0 or less: Gamesetting.StarPiecePlanetPercent

  void Clear(std::int64_t starBonus) override;
};

// The coin payout of the bonus and coin planets at `pos`.
void PayPlanetCoins(eng::Engine& e, int coinCountNum, eng::Vec3 pos);

}  // namespace game
