#include "game/flow/flow.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/menu/tutorial_manager.h"
#include "game/runend/pause_manager.h"
#include "game/sound/sound_manager.h"
#include "game/swing/test_user_character.h"

namespace game {

void MyClassFactory::onSingletonCreate() {
  // From here on no log text of the game is output (unless --log forces it on).
  eng::log::setEnabled(false);
}

void MyClassFactory::onStart() {
  MySingletonObjectBase<MyClassFactory>::onStart();
  if (eng::GameObject* player = engine().findWithTag("Player"))
    mUserCharacter = player->addComponent<TestUserCharacter>();
}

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
    if (!(t && t->IsTutorialStage))
      if (PauseManager* p = PauseManager::Instance()) p->ShowButton();
  };
  // Without a sound manager there is no fade to wait for; the bar still makes way for the run.
  if (s) startTask(s->FadeOutBGM(1.f, 0.8f, afterFade));
  else afterFade();
}

void Dummy::update() {
  if (mDone) return;
  mDone = true;
  eng::log::info("dummy");
  engine().loadScene(0);
}

}  // namespace game
