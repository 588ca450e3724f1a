#include "game/sound/sound_manager.h"

#include "engine/core/engine.h"

namespace game {

SoundManager* SoundManager::Instance() { return mInstance.get(); }

void SoundManager::onCreate() {
  if (mInstance && mInstance.get() != this) {
    engine().destroy(&gameObject());
    return;
  }
  mInstance = this;
  engine().dontDestroyOnLoad(&gameObject());
}

eng::Task SoundManager::FadeOutBGM(float spd, float waittime, std::function<void()> callback) {
  (void)spd;
  co_await eng::WaitSeconds{waittime};
  if (callback) callback();
}

}  // namespace game
