/*
 * Fills both counters once from the save data, so the run must be booked before this panel starts;
 * without save data they stay untouched.
 */
#include "game/runend/result_panel.h"

#include "game/data/save_data.h"
#include "game/score/result_high_score_counter.h"
#include "game/score/result_score_counter.h"

namespace game {

void ResultPanel::onStart() {
  SaveData* save = SaveData::Instance();
  if (!save) return;
  if (auto* s = gameObject().getComponentInChildren<ResultScoreCounter>()) s->Set(save->ResultTmpScore(), kCounterMax);
  if (auto* h = gameObject().getComponentInChildren<ResultHighScoreCounter>()) h->Set(save->HighScore(), kCounterMax);
}

}  // namespace game
