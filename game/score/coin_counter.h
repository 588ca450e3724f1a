#pragma once
// Coins owned, shown during play. Turns its digits to the limit colour when full.
#include "game/score/counter_base.h"

namespace game {

class CoinCounter : public CounterBase<CoinCounter> {
 public:
  CoinCounter() { Type = 0; }

  bool IsLifeBuy() const;   // enough coins to buy one life
  bool IsMaxCount() const;  // at the coin limit
  void ChangeColor();

  void Set(std::int64_t count, std::int64_t max) override;
  void Add(std::int64_t count, std::int64_t max) override;
  void onStart() override;
};

}  // namespace game
