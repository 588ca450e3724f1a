/*
 * Adds coin rules to the shared digit counter: it starts from the saved total and recolours the
 * digits after each Set or Add. The limit, the price of a life and both colours come from
 * Gamesetting; without it, both queries answer false and the colours stay as they are.
 */
#include "game/score/coin_counter.h"

#include "game/data/gamesetting.h"
#include "game/data/save_data.h"

namespace game {

bool CoinCounter::IsLifeBuy() const {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  return gs && Count >= gs->UseCoin();
}

bool CoinCounter::IsMaxCount() const {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  return gs && Count >= gs->MaxCoin();
}

void CoinCounter::ChangeColor() {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!gs) return;
  const eng::Color c = IsMaxCount() ? gs->MaxCoinColor() : gs->CoinColor();
  for (int i = 0; i < kDigits; ++i)
    if (eng::SpriteRenderer* r = DigitRenderer(i)) r->color = c;
}

void CoinCounter::Set(std::int64_t count, std::int64_t max) {
  CounterBase::Set(count, max);
  ChangeColor();
}

void CoinCounter::Add(std::int64_t count, std::int64_t max) {
  CounterBase::Add(count, max);
  ChangeColor();
}

void CoinCounter::onStart() {
  CounterBase::onStart();
  SaveData* save = SaveData::InstanceOrNull();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!save) return;
  // A saved total above the limit is cut in the save itself, so display and save agree.
  if (gs && save->Coin() > gs->MaxCoin()) save->Coin(gs->MaxCoin());
  Set(save->Coin(), kCounterMax);
}

}  // namespace game
