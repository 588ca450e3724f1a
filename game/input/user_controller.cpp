/*
 * Turns the state of one pointer into game input. UserController::update passes through a chain of
 * gates: the input lock, the tutorial hold, the mode after game over, and last the title or the
 * run. A gate that applies ends the frame. A press is cast into the scene by MapPressAndCast,
 * which also leaves its world position in mTouchPos for the width test and for sendTouchStart.
 * StartPlayGameStatus decides whether a hit goes to the title's handlers or to the pause button,
 * and whether a press in the open starts the run. FlickDetector reads the same pointer
 * independently.
 */
#include "game/input/user_controller.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/picking.h"
#include "engine/storage/kv_store.h"
#include "game/core/common.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/menu/button_controller.h"
#include "game/menu/fade.h"
#include "game/menu/life_up_buy_button.h"
#include "game/menu/menu_controller.h"
#include "game/menu/tutorial_manager.h"
#include "game/runend/button_pause.h"
#include "game/runend/pause_manager.h"
#include "game/sound/sound_manager.h"

namespace game {

void UserController::onSingletonCreate() {
  mScreenTouchStartEventArg = std::make_shared<ScreenTouchStartEventArgs>();
  mTouchPos = {0, 0, 0};
  StartPlayGameStatus = GameStatus::Wait;
  NotControl = false;
  AllNotControl = true;
}

void UserController::GameStart(GameEventArgs*) {
  // The timer's closure holds a Ref instead of `this` and asks it before use, because the
  // controller may be gone when the timer fires.
  eng::Ref<UserController> self(this);
  startTask(Common::Timer(0.3f, [self] {
    if (UserController* u = self.get()) u->AllNotControl = false;
  }));
}

// Leaves AllNotControl alone, so update still runs but takes its short branch: menus and buttons
// react, and no touch events go out.
void UserController::GameOver(GameEventArgs*) { NotControl = true; }

// Callers count on the side effect: mTouchPos is overwritten even when nothing is hit. With no
// main camera the point falls back to x = 0, y = 0.
eng::GameObject* UserController::MapPressAndCast() {
  const eng::Pointer& p = engine().pointer();
  eng::Camera* cam = eng::Camera::main(engine());
  const eng::Vec3 w = cam ? cam->screenToWorld(p.position) : eng::Vec3{};
  mTouchPos = {w.x, w.y, -10.f};
  // The ray points along this object's forward axis (+z: into the scene from the z = -10 plane).
  const eng::Vec3 fwd = gameObject().worldMatrix().transformVector({0, 0, 1});
  // Dividing by the length makes the direction a unit vector whatever the transform did to it; a
  // zero length falls back to +z instead of dividing by 0.
  const float len = fwd.length();
  const eng::Vec3 dir = len > 0 ? fwd / len : eng::Vec3{0, 0, 1};
  return eng::Picking::raycast(engine(), mTouchPos, dir, 10000.f).gameObject;
}

eng::Task UserController::FadeWait() {
  for (;;) {
    // Asked again on each pass, since the fade may vanish during the wait; no fade counts as a
    // finished one.
    const Fade* f = Fade::InstanceOrNull();
    if (!f || !f->IsFade()) break;
    co_await eng::WaitSeconds{0.1};
  }
  engine().loadScene(0);
}

// Needs MapPressAndCast to have run for this press, as it sends mTouchPos as it stands. One
// argument object is refilled for each press, so a listener that wants the values later must copy
// them.
void UserController::sendTouchStart() {
  const eng::Pointer& p = engine().pointer();
  mScreenTouchStartEventArg->TouchWarldPos = mTouchPos;
  mScreenTouchStartEventArg->TouchScreenPos = {p.position.x, p.position.y, 0};
  EventManager::Send(GameEvent::ScreenTouchStart, mScreenTouchStartEventArg.get());
}

// Offers the press to each kind of handler the object may carry, in a fixed order. A handler may
// destroy the object, so the Ref is asked again before `hit` is touched after each of the first
// four.
void UserController::handleTitleHit(eng::GameObject& hit) {
  if (MenuController::IsLeaving(hit)) return;
  eng::Ref<eng::GameObject> obj(&hit);
  // The result of onSelect picks the state: true gives Wait, where a press in the open can start
  // the run; false gives Menu, where update drops such a press.
  if (auto* m = hit.getComponent<MenuController>(); m && !m->isTitleFinish)
    StartPlayGameStatus = m->onSelect() ? GameStatus::Wait : GameStatus::Menu;
  if (!obj) return;
  if (auto* b = hit.getComponent<LifeUpBuyButton>()) b->onSelect();
  if (!obj) return;
  if (auto* s = hit.getComponent<ButtonSwitcher>()) s->onSelect();
  if (!obj) return;
  if (auto* bp = hit.getComponent<ButtonPause>()) bp->onClick();
  if (!obj) return;
  if (hit.name() == "SaveResetButton") {
    eng::log::info("SaveReset");
    engine().store().removeAll();
    // The scene on show was built from the old save (its counters, lives and marks): it starts again from the
    // empty one, or the coins still counted would be booked back by the next result.
    if (SoundManager* sm = SoundManager::Instance()) sm->StopBGM();
    engine().loadScene(0);
  }
  if (auto* bc = hit.getComponent<ButtonController>()) {
    // The name is copied because the closure runs when the reaction ends, and the button may no
    // longer exist by then.
    const std::string name = hit.name();
    eng::Engine* e = &engine();
    // The reaction runs as a task of the input, not of the button: a button may hide itself while it reacts.
    startTask(bc->onSelect([name, e] {
      if (name != "TutorialButton") return;
      eng::log::info("Tutorialスタート");
      // Written before the load, so the scene that comes up next finds these values.
      if (SaveData* s = SaveData::Instance()) {
        s->Tutorial(1);
        s->WarpStageId(1);
        s->IsMapNormalMode(1);
      }
      if (SoundManager* sm = SoundManager::Instance()) sm->StopBGM();
      e->loadScene(0);
    }));
  }
}

void UserController::update() {
  SaveData* save = SaveData::Instance();
  if (AllNotControl || (save && save->ContinueStep() == 2)) return;
  const eng::Pointer& p = engine().pointer();
  eng::Engine& e = engine();

  // The tutorial holds time still until the hint is tapped away.
  TutorialManager* tut = TutorialManager::InstanceOrNull();
  // Ends the frame in every case, so nothing below runs during the hold. The tap that closes the
  // hint is also sent as a touch start, whatever it hits and without the width test.
  if (e.time().timeScale == 0.f && tut && tut->IsTutorialMode) {
    if (p.down && tut->IsCloseTutorialDispObject) {
      tut->NoneActiveTutorialObject();
      e.setTimeScale(1.f);
      MapPressAndCast();
      sendTouchStart();
    }
    return;
  }

  if (NotControl) {
    if (!p.down) return;
    if (eng::GameObject* hit = MapPressAndCast(); hit && !MenuController::IsLeaving(*hit)) {
      // The menu's onSelect may remove the object, so the Ref is asked before the same object is
      // searched for a button.
      eng::Ref<eng::GameObject> obj(hit);
      if (auto* m = hit->getComponent<MenuController>()) m->onSelect();
      if (!obj) return;
      if (auto* bc = hit->getComponent<ButtonController>()) startTask(bc->onSelect(nullptr));
    }
    return;
  }

  const bool paused = PauseManager::Paused();
  // Without a new press, an unpaused run gets exactly one of three events per frame: held, just
  // released, or idle. The idle event therefore repeats each frame until the next press.
  if (!p.down) {
    if (StartPlayGameStatus != GameStatus::GameStart || paused) return;
    if (p.held) EventManager::Send(GameEvent::ScreenTouching);
    else if (p.up) EventManager::Send(GameEvent::ScreenTouchEnd);
    else EventManager::Send(GameEvent::ScreenTouchRelease);
    return;
  }

  eng::GameObject* hit = MapPressAndCast();
  if (StartPlayGameStatus != GameStatus::GameStart) {
    if (hit) {
      handleTitleHit(*hit);
      return;
    }
    // A miss in Wait goes on to the width test and can start the run.
    if (StartPlayGameStatus == GameStatus::Menu) return;
  }
  // A press on any collider during a run never starts a swing; only the pause button reacts.
  if (hit) {
    if (auto* bp = hit->getComponent<ButtonPause>()) bp->onClick();
    return;
  }
  Gamesetting* gs = Gamesetting::Instance();
  const float width = gs ? gs->ScreenTouchWidth() : 7.f;
  // The limit counts from x = 0 to both sides: with the fallback of 7, presses at 7.5 and -7.5 are
  // dropped and one at 7 passes.
  if (std::fabs(mTouchPos.x) > width || PauseManager::Paused()) return;
  // The press that starts the run is also its first touch: the state changes, the title is
  // finished, and the code goes on to sendTouchStart.
  if (StartPlayGameStatus == GameStatus::Wait) {
    StartPlayGameStatus = GameStatus::GameStart;
    if (save) save->ContinueStep(4);
    if (eng::GameObject* title = e.findWithTag("Title"))
      if (auto* m = title->getComponentInChildren<MenuController>()) m->FinishTitle();
  }
  sendTouchStart();
}

void FlickDetector::update() {
  const eng::Pointer& p = engine().pointer();
  if (p.down) {
    m_Direction = FlickDirection::NONE;
    m_DownPosition = p.position;
  }
  if (p.up) {
    // Only a move wider than it is high counts: (50, -20) gives RIGHT, (-50, 20) gives LEFT, and
    // (30, 40) gives NONE, as does a tie. The event is sent for NONE too.
    const eng::Vec2 d = p.position - m_DownPosition;
    FlickDirection dir = FlickDirection::NONE;
    if (std::fabs(d.x) > std::fabs(d.y)) dir = d.x > 0 ? FlickDirection::RIGHT : FlickDirection::LEFT;
    m_Direction = dir;
    m_FlickEventArgs->FlickDirection = dir;
    EventManager::Send(GameEvent::Flick, m_FlickEventArgs.get());
  }
}

}  // namespace game
