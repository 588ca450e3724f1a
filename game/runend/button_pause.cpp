/*
 * Each press first stores GameSpeed and plays the sound, then PauseManager::OnClick decides
 * between pausing and counting down.
 */
#include "game/runend/button_pause.h"

#include "game/data/gamesetting.h"
#include "game/runend/pause_manager.h"

namespace game {

void ButtonPause::onClick() {
  if (Gamesetting* gs = Gamesetting::InstanceOrNull()) gs->MapRootMoveSpeed(GameSpeed);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SelectSE);
  if (PauseManager* p = PauseManager::Instance()) p->OnClick();
}

}  // namespace game
