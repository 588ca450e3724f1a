#pragma once
// Plays one sound effect when its object starts (and again on ReStart), after an optional delay.
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/sound/sound_manager.h"

namespace game {

class SePlayer : public eng::Component {
 public:
  ENG_CLONEABLE(SePlayer)

  float m_DelayTime = 0;  // seconds of game time
  SoundManager::SE m_PlaySe = SoundManager::SE::DECISION01;

  void onStart() override { ReStart(); }
  void ReStart();

 private:
  eng::Task Play();
};

}  // namespace game
