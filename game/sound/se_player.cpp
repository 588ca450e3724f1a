/*
 * Each ReStart starts a separate task, so an earlier delayed sound still plays.
 */
#include "game/sound/se_player.h"

namespace game {

void SePlayer::ReStart() { startTask(Play()); }

eng::Task SePlayer::Play() {
  if (m_DelayTime > 0) co_await eng::WaitSeconds{m_DelayTime};
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(m_PlaySe);
  co_await eng::NextFrame{};
}

}  // namespace game
