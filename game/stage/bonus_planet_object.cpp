/*
 * Pays out for a cleared bonus planet: one draw decides between a star piece added to the save
 * data and coins. PayPlanetCoins does the coin side for the plain coin planet too, so both share
 * its fallback amount, sound and effect.
 */
#include "game/stage/bonus_planet_object.h"

#include "engine/core/engine.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/score/coin_counter.h"
#include "game/sound/sound_manager.h"

namespace game {

void PayPlanetCoins(eng::Engine& e, int coinCountNum, eng::Vec3 pos) {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  // A positive count on the planet wins; 0 or less takes the settings' amount, or 0 without
  // settings.
  const int c = coinCountNum > 0 ? coinCountNum : (gs ? gs->CoinPlanetGetCoinNum() : 0);
  if (CoinCounter* coins = CoinCounter::InstanceOrNull()) coins->Add(c, gs ? gs->MaxCoin() : kCounterMax);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SoundManager::SE::GOLD);
  if (eng::GameObject* fx = e.resources().loadTemplate("Effect/Clear_Coin")) e.instantiate(*fx, pos);
}

void BonusPlanetObject::Clear(std::int64_t) {
  eng::Engine& e = engine();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  const int p = mPopStarChipPercent > 0 ? mPopStarChipPercent : (gs ? gs->StarPiecePlanetPercent() : 0);
  const int r = e.random().range(0, 101);
  const eng::Vec3 pos = Position();
  // With a percentage of 30, a draw of 30 gives the star piece and 31 gives coins, never both.
  if (r <= p) {
    if (SaveData* save = SaveData::InstanceOrNull()) save->StarPiece(save->StarPiece() + 1);
    if (eng::GameObject* fx = e.resources().loadTemplate("Effect/StarPiece_Effect"))
      e.instantiate(*fx, pos + eng::Vec3{0, 3, 0});
    if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SoundManager::SE::STAR_PIECE);
    return;
  }
  PayPlanetCoins(e, mCoinCountNum, pos);
}

}  // namespace game
