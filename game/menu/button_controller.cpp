/*
 * Runs the press reactions of the menu buttons and switches. onStart locks a button and starts the
 * timer that unlocks it, and onSelect tests that lock before anything else. ButtonController
 * reacts as a task that ends by calling `finish`, while ButtonSwitcher flips its state within the
 * call. Both tell an optional listener, which may act on the button itself.
 */
#include "game/menu/button_controller.h"

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/common.h"
#include "game/core/object_base.h"

namespace game {

void ButtonController::onStart() {
  DidOneShot = false;
  MainSprite = getComponent<eng::SpriteRenderer>();
  if (eng::SpriteRenderer* s = MainSprite.get()) s->gameObject().setActive(true);
  if (eng::SpriteRenderer* c = ChangeTexture.get()) c->gameObject().setActive(false);
  PushOK = false;
  eng::Ref<ButtonController> self(this);
  startTask(Common::Timer(PushWaitTime, [self] {
    if (ButtonController* b = self.get()) b->PushOK = true;
  }));
}

void ButtonController::remapRefs(const eng::CloneMap& m) {
  m.fix(MainSprite);
  m.fix(ChangeTexture);
  m.fix(mListenerObject);
  for (auto& o : StartObjectList) m.fix(o);
}

eng::Task ButtonController::onSelect(std::function<void()> finish) {
  if (!PushOK || (OneShot && DidOneShot)) {
    if (finish) finish();
    co_return;
  }
  // Set before the listener runs, so a press the listener causes in turn finds a one-shot button
  // already used.
  DidOneShot = true;
  eng::Ref<ButtonController> self(this);
  if (ListenerBase* l = mListenerObject.get()) l->ClickUpdate(&gameObject());
  // The listener may have removed the button.
  if (!self) {
    if (finish) finish();
    co_return;
  }
  // Swaps the looks only when both exist; without a pressed look the normal one stays visible.
  if (ChangeTexture && MainSprite) {
    MainSprite->gameObject().setActive(false);
    ChangeTexture->gameObject().setActive(true);
  }
  for (auto& o : StartObjectList)
    if (eng::GameObject* g = o.get()) g->setActive(true);
  if (PushedNotDisp) gameObject().setActive(false);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(SelectSE);
  // After this wait only `finish` is used, which the task owns as a by-value parameter. Code added
  // below that touches members must ask `self` again.
  co_await eng::WaitSeconds{0.2};
  if (finish) finish();
}

void ButtonSwitcher::onCreate() { mMainSprite = getComponent<eng::SpriteRenderer>(); }

void ButtonSwitcher::onStart() {
  mPushOK = false;
  ChangeSprite(mIsOnButton);
  eng::Ref<ButtonSwitcher> self(this);
  startTask(Common::Timer(mPushWaitTime, [self] {
    if (ButtonSwitcher* b = self.get()) b->mPushOK = true;
  }));
}

void ButtonSwitcher::remapRefs(const eng::CloneMap& m) {
  m.fix(mMainSprite);
  m.fix(mListener);
}

void ButtonSwitcher::ChangeSprite(bool is_on_button) {
  mIsOnButton = is_on_button;
  if (eng::SpriteRenderer* s = mMainSprite.get()) s->sprite = is_on_button ? mOnButtonSprite : mOffButtonSprite;
}

void ButtonSwitcher::PlaySE() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySE(mIsOnButton ? mOnClickedSE : mOffClickedSE);
}

void ButtonSwitcher::onSelect() {
  if (!mPushOK) return;
  // Flipped before the sound and the listener, so both meet the new state: switching from on to
  // off plays mOffClickedSE, and IsOnButton already answers false.
  ChangeSprite(!mIsOnButton);
  PlaySE();
  if (ListenerBase* l = mListener.get()) l->ClickUpdate(&gameObject());
}

}  // namespace game
