#pragma once
// A button that toggles the pause: the pause button during play and the resume button of the pause menu.
#include "game/sound/sound_manager.h"

namespace game {

class ButtonPause : public eng::Component {
 public:
  ENG_CLONEABLE(ButtonPause)
  SoundManager::SE SelectSE = SoundManager::SE::DECISION01;
  float GameSpeed = 1;  // written into Gamesetting.MapRootMoveSpeed on every press

  virtual void onClick();
};

}  // namespace game
