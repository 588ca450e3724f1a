/*
 * Runs the start, option and game-over sequences as tasks spread over several frames. DataInit
 * maps each action to its member function, and the NomalGameManager event handlers ask
 * NomalGameAction to start one. Game start ends in a callback that hands control to the player;
 * game over ends in a continued run or in the result menu.
 */
#include "game/flow/game_action.h"

#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/menu/menu_controller.h"
#include "game/runend/pause_manager.h"
#include "game/runend/result_manager.h"
#include "game/runend/tips_controller.h"
#include "game/score/counters.h"
#include "game/sound/sound_manager.h"
#include "game/swing/test_user_character.h"

namespace game {

template <class T>
void GameActionBase<T>::DataInit() {
  if (!mHandlerDictionary.empty()) return;
  mHandlerDictionary[GameAction::GameStart] = &GameActionBase::ActGameStart;
  mHandlerDictionary[GameAction::OptionMenu] = &GameActionBase::ActOptionMenu;
  mHandlerDictionary[GameAction::GameOver] = &GameActionBase::ActGameOver;
}

template <class T>
eng::Task GameActionBase<T>::ActGameStart(std::function<void()> callback) {
  // The very first start leaves the music to the sound manager's own start-up jingle.
  if (!mGameInit) {
    if (SoundManager* s = SoundManager::Instance()) s->PlayBGM(SoundManager::BGM::TITLE, false);
  }
  SaveData* save = SaveData::Instance();
  // The first, guided play gets an enlarged tap area on the start menu.
  if (save && save->PlayCount() <= 0 && save->Tutorial()) {
    if (MenuController* m = InitMenu.get())
      if (auto* sphere = m->gameObject().getComponent<eng::SphereCollider>()) sphere->radius = 18.f;
  }
  // Cleared only after the music test above, so the second start is the first to play the title
  // music from here.
  mGameInit = false;
  // The callback runs a frame later, so PlayerControlStart is not sent within the frame that began
  // the start.
  co_await eng::NextFrame{};
  if (callback) callback();
}

template <class T>
eng::Task GameActionBase<T>::ActOptionMenu(std::function<void()> callback) {
  co_await eng::NextFrame{};
  if (callback) callback();
}

template <class T>
eng::Task GameActionBase<T>::ActGameOver(std::function<void()>) {
  Gamesetting* gs = Gamesetting::Instance();
  // Falls back to 3 seconds without a Gamesetting.
  co_await eng::WaitSeconds{gs ? gs->GameOverWaitTime() : 3.0};
  TipsController* tips = TipsController::Instance();
  if (!tips) co_return;
  tips->BoostDispTips();
  if (tips->CanContinue()) {
    eng::TaskHandle shown = this->startTask(tips->startDispTips());
    // The choice below is read only after the tips have finished; without this wait it would be
    // tested too early.
    co_await shown;
  }
  if (tips->IsContinue() && !tips->GoNext()) {
    if (auto* c = dynamic_cast<TestUserCharacter*>(UserCharacter::Instance())) c->ContinueSetUp();
    if (PauseManager* p = PauseManager::Instance()) p->StartContinue();
    co_return;
  }
  if (eng::GameObject* tmpl = ResultMenu.get()) {
    eng::Engine& e = this->engine();
    eng::GameObject* menuRoot = e.find("MenuObject");
    eng::GameObject* menu = e.instantiate(*tmpl, menuRoot);
    menu->setLocalPosition({0, 0, 0});
    StarCounter* sc = StarCounter::Instance();
    CoinCounter* cc = CoinCounter::Instance();
    SaveData* save = SaveData::Instance();
    // A missing counter or save counts as 0, so the menu still gets its data.
    ResultManager::InitData(sc ? sc->Count : 0, cc ? cc->Count : 0, save ? save->StarPiece() : 0, menu);
  }
}

// The template's members are defined in this file, so each type that uses them needs such a line
// here to link.
template class GameActionBase<NomalGameAction>;

void NomalGameManager::GameStart(GameEventArgs*) {
  if (NomalGameAction* a = NomalGameAction::Instance())
    a->ActionStart(GameAction::GameStart, [] { EventManager::Send(GameEvent::PlayerControlStart); });
}

void NomalGameManager::GameOver(GameEventArgs*) {
  if (NomalGameAction* a = NomalGameAction::Instance()) a->ActionStart(GameAction::GameOver, [] {});
}

}  // namespace game
