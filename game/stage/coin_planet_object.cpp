/*
 * Clearing pays coins through PayPlanetCoins at the planet's position; the star bonus plays no
 * part.
 */
#include "game/stage/coin_planet_object.h"

#include "game/stage/bonus_planet_object.h"

namespace game {

void CoinPlanetObject::Clear(std::int64_t) { PayPlanetCoins(engine(), mCoinCountNum, Position()); }

}  // namespace game
