/*
 * Starts from the saved high score and reapplies m_Color to the digits after each Set; without a
 * save the count stays as it was created.
 */
#include "game/score/top_score_counter.h"

#include "game/data/save_data.h"

namespace game {

void TopScoreCounter::ChangeColor() {
  for (int i = 0; i < kDigits; ++i)
    if (eng::SpriteRenderer* r = DigitRenderer(i)) r->color = m_Color;
}

void TopScoreCounter::Set(std::int64_t count, std::int64_t max) {
  CounterBase::Set(count, max);
  ChangeColor();
}

void TopScoreCounter::onStart() {
  CounterBase::onStart();
  if (SaveData* save = SaveData::InstanceOrNull()) Set(save->HighScore(), kCounterMax);
}

}  // namespace game
