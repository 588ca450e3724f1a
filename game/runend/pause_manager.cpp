/*
 * Freezes play by setting the time scale to 0 and brings it back through a count-down. OnClick
 * either opens the menu or starts the count-down, and StartContinue starts the same count-down for
 * a continued run. Both only set num and time; update does the counting and, at zero, the whole
 * resume. IsPause stays true until then, so Paused() holds through the digits as well.
 */
#include "game/runend/pause_manager.h"

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/move_object.h"
#include "game/data/gamesetting.h"
#include "game/sound/sound_manager.h"
#include "game/stage/penalty_controller.h"
#include "game/swing/test_user_character.h"

namespace game {

void PauseManager::Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->setActive(on);
}

void PauseManager::remapRefs(const eng::CloneMap& map) {
  for (auto* r : {&ButtonObject, &MenuObject, &MenuButtonObject, &MenuBg, &MenuTitle, &MenuText, &TextRubi})
    map.fix(*r);
  map.fix(TimerNumSprite);
  for (auto& r : mDebugButton) map.fix(r);
}

// Leaves the pause button hidden too; it appears through ShowButton or at the end of a count-down.
void PauseManager::onSingletonCreate() {
  mSpeed = 1;
  IsPause = IsContinue = false;
  Show(MenuObject, false);
  Show(ButtonObject, false);
  if (eng::SpriteRenderer* t = TimerNumSprite.get()) t->gameObject().setActive(false);
  Show(MenuBg, false);
  Show(MenuTitle, false);
  Show(MenuText, false);
  Show(TextRubi, false);
}

void PauseManager::onStart() {
  ObjectBaseCore::onStart();
  for (auto& b : mDebugButton) Show(b, false);
}

// An index outside SpriteNum leaves the digit that is already on screen.
void PauseManager::ShowDigit(int n) {
  eng::SpriteRenderer* t = TimerNumSprite.get();
  if (!t || n < 0 || n >= int(SpriteNum.size())) return;
  t->sprite = SpriteNum[size_t(n)];
}

void PauseManager::OnClick() {
  eng::Engine& e = engine();
  eng::SpriteRenderer* timer = TimerNumSprite.get();
  // The time scale picks the branch, not IsPause. A pause sets it to 0, so the next press falls
  // through to the count-down, and a press during the count-down starts it again at 3.
  if (e.time().timeScale >= 1) {
    IsPause = true;
    Show(MenuBg, true);
    Show(MenuTitle, true);
    Show(MenuButtonObject, true);
    Show(MenuObject, true);
    Show(MenuText, true);
    Show(TextRubi, true);
    if (timer) timer->gameObject().setActive(false);
    Show(ButtonObject, false);
    if (SoundManager* s = SoundManager::Instance()) {
      // Kept for the resume in update. A volume of 0 is neither lowered here nor raised there, so
      // muted music stays muted.
      OriginalVolume = s->GetBgmVolume();
      if (OriginalVolume > 0) s->ChangeBgmVolume(0.22f);
    }
    e.setTimeScale(0);
    return;
  }
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  num = 3;
  Show(MenuButtonObject, false);
  ShowDigit(3);
  // Setting the reference back by PauseCountSpeed shortens the step, because update waits for a
  // difference above 1. With 0.25 a digit stays for about 0.75 s and the three digits for about
  // 2.25 s.
  time = float(e.time().realtimeSinceStartup) - (gs ? gs->PauseCountSpeed() : 0.f);
  if (timer) timer->gameObject().setActive(true);
}

void PauseManager::StartContinue() {
  eng::Engine& e = engine();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  // Tells update to restart the penalty controller and the character as well once the digits have
  // run out.
  IsContinue = true;
  Show(MenuObject, true);
  Show(MenuBg, false);
  Show(MenuTitle, false);
  Show(MenuText, false);
  Show(MenuButtonObject, false);
  Show(TextRubi, false);
  IsPause = true;
  num = 3;
  ShowDigit(3);
  time = float(e.time().realtimeSinceStartup) - (gs ? gs->PauseCountSpeed() : 0.f);
  if (eng::SpriteRenderer* t = TimerNumSprite.get()) t->gameObject().setActive(true);
}

void PauseManager::update() {
  // Also makes the resume below run once per count-down: it leaves num at 0, so the next frame
  // returns here.
  if (num <= 0) return;
  eng::Engine& e = engine();
  // Real time, because game time stands still while the time scale is 0.
  const float now = float(e.time().realtimeSinceStartup);
  if (now - time > 1.f) {
    const Gamesetting* gs = Gamesetting::InstanceOrNull();
    time = now - (gs ? gs->PauseCountSpeed() : 0.f);
    // A frame takes off one step at most, so a long hitch cannot skip a digit.
    --num;
  }
  if (num >= 1) {
    ShowDigit(num);
    return;
  }
  // The panel goes before the digit: its leave then fades the last digit with the card instead of dropping it
  // at once, which left a hole in the card where the digit stood.
  Show(MenuObject, false);
  if (eng::SpriteRenderer* t = TimerNumSprite.get()) t->gameObject().setActive(false);
  IsPause = false;
  Show(ButtonObject, true);
  if (OriginalVolume > 0)
    if (SoundManager* s = SoundManager::Instance()) s->ChangeBgmVolume(OriginalVolume);
  e.setTimeScale(mSpeed);
  if (IsContinue) {
    if (PenaltyController* p = PenaltyController::InstanceOrNull()) p->Continue();
    if (auto* c = dynamic_cast<TestUserCharacter*>(UserCharacter::InstanceOrNull())) c->ContinueReStart();
    // Cleared so that the count-down after a later ordinary pause does not restart the run again.
    IsContinue = false;
  }
}

void PauseManager::ShowSceneButton() {
  if (PauseManager* p = Instance()) p->ShowButton();
}

void PauseManager::ShowButton() {
  eng::GameObject* b = ButtonObject.get();
  // A button that is already active keeps its size instead of growing again from nothing.
  if (!b || b->activeSelf()) return;
  startTask(ShowAnime(), "ShowAnime");
}

eng::Task PauseManager::ShowAnime() {
  eng::Ref<eng::GameObject> button = ButtonObject;
  if (eng::GameObject* b = button.get()) {
    b->setActive(true);
    // Shrunk before the tween starts, so the button is not seen at its old size first.
    b->setLocalScale({0.01f, 0.01f, 1});
  }
  // The tween is built in its own statement: a lambda holding `button` inside the co_await expression was
  // released twice when the program ended during the tween.
  eng::Task grow = MoveObject::ValueTo(
      eng::Vec3{0.01f, 0.01f, 1}, eng::Vec3{2, 2, 1}, 0.15f,
      [button](eng::Vec3 s) {
        // The reference is resolved at each step, as the button may be gone before the tween ends.
        if (eng::GameObject* b = button.get()) b->setLocalScale({s.x, s.y, 1});
      },
      MoveObject::EaseType::linear);
  co_await grow;
}

void PauseManager::GameOver(GameEventArgs*) { Show(ButtonObject, false); }

}  // namespace game
