/*
 * Shows a centred number, with label, sound and colour chosen by isDispHiScore, and removes itself
 * after a frame and 0.7 s.
 */
#include "game/score/high_score_number.h"

#include "engine/core/engine.h"
#include "game/score/total_combo_number.h"
#include "game/sound/sound_manager.h"

namespace game {

eng::Task HighScoreNumber::StartDispNumber(int comboCount, bool isDispHiScore, std::function<void()> callback) {
  eng::Ref<HighScoreNumber> self(this);
  if (isDispHiScore)
    if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SoundManager::SE::HISCORE);
  gameObject().setActive(true);
  FillNumberRow(NumberSprite, comboCount, true);
  if (eng::SpriteRenderer* label = HighScoreSprite.get()) label->gameObject().setActive(isDispHiScore);
  for (auto& r : NumberSprite)
    if (r) r->color = isDispHiScore ? BeforeHighScoreColor : AfterHighScoreColor;
  // Centring counts the shown digits, so the row must be filled first.
  CentreNumberRow(NumberSprite, mIsHigherPriority);
  co_await eng::NextFrame{};
  co_await eng::WaitSeconds{0.7};
  HighScoreNumber* me = self.get();
  // If the pop-up was destroyed during the waits, the callback is not run either.
  if (!me) co_return;
  me->gameObject().setActive(false);
  if (callback) callback();
  me->engine().destroy(&me->gameObject());
}

}  // namespace game
