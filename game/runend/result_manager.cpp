/*
 * Folds one finished run into the save data and picks the result music by whether it set a record.
 * The outcome also goes to the menu's controller, and the static fields keep it for later readers.
 */
#include "game/runend/result_manager.h"

#include "game/data/save_data.h"
#include "game/runend/result_controller.h"
#include "game/score/top_score_counter.h"
#include "game/sound/sound_manager.h"

namespace game {

void ResultManager::InitData(std::int64_t score, std::int64_t coins, std::int64_t starPiece, eng::GameObject* menu) {
  LastScore = score;
  BookedShot = {};
  SaveData* save = SaveData::Instance();
  if (!save) return;
  const eng::StoreBatch booking = save->Transaction();  // never coins without the play count
  save->ResultTmpScore(score);
  save->Coin(coins);  // capped by the save data
  save->Star(save->Star() + starPiece);
  save->TotalScore(save->TotalScore() + score);
  SoundManager* sound = SoundManager::InstanceOrNull();
  // Must come before the stored high score is overwritten below: with 500 stored, 501 is a record
  // and 500 is not.
  IsHighScore = score > save->HighScore();  // equal is not a new record
  if (menu)
    if (auto* rc = menu->getComponentInChildren<ResultController>(true)) rc->IsHighScore(IsHighScore);
  if (IsHighScore) {
    if (sound) sound->PlayIntroBGM(SoundManager::SE::RECORD, SoundManager::BGM::RESULT);
    save->HighScore(score);
    if (TopScoreCounter* top = TopScoreCounter::InstanceOrNull()) top->Set(score, kCounterMax);
  } else if (sound) {
    sound->PlayBGM(SoundManager::BGM::RESULT);
  }
  // Stays at 9999 once reached.
  if (save->PlayCount() < kMaxPlayCount) save->PlayCount(save->PlayCount() + 1);
}

}  // namespace game
