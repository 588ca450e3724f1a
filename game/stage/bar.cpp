#include "game/stage/bar.h"

#include "game/core/play_pause.h"
#include "game/menu/tutorial_manager.h"
#include "game/sound/sound_manager.h"

namespace game {

void Bar::onStart() {
  MySingletonObjectBase<Bar>::onStart();
  isStart = false;
}

void Bar::StartSetAnchor(GameEventArgs*) {
  if (!gameObject().activeSelf() || isStart) return;
  SoundManager* s = SoundManager::Instance();
  if (s) s->PlaySE(SoundManager::SE::START);
  isStart = true;
  eng::Ref<Bar> self(this);
  auto afterFade = [self] {
    Bar* b = self.get();
    if (!b) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayBGM(SoundManager::BGM::MAIN, false);
    b->gameObject().setActive(false);
    TutorialManager* t = TutorialManager::InstanceOrNull();
    if (!(t && t->IsTutorialStage)) PlayPause::ShowButton();
  };
  // Without a sound manager there is no fade to wait for; the bar still makes way for the run.
  if (s) startTask(s->FadeOutBGM(1.f, 0.8f, afterFade));
  else afterFade();
}

}  // namespace game
