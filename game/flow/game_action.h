#pragma once
// The game-phase sequencer and the manager that starts its phases.
#include <functional>
#include <map>

#include "engine/core/task.h"
#include "game/core/object_base.h"
#include "game/menu/menu_controller.h"

namespace game {

enum class GameAction { GameStart = 0, OptionMenu = 1, GameOver = 2 };

template <class T>
class GameActionBase : public MySingletonObjectBase<T> {
 public:
  // A phase routine of this sequencer. Member pointers rather than closures over `this`, so a copied sequencer
  // runs its own phases.
  using Routine = eng::Task (GameActionBase::*)(std::function<void()>);

  eng::Ref<MenuController> InitMenu;     // the title's start menu node
  eng::Ref<eng::GameObject> ResultMenu;  // template of the result screen
  static inline bool mGameInit = true;   // true until the first game start of the program run

  void onSingletonCreate() override { DataInit(); }
  void remapRefs(const eng::CloneMap& m) override {
    m.fix(InitMenu);
    m.fix(ResultMenu);
  }

  void DataInit();
  // Starts the phase task on this object and returns at once.
  void ActionStart(GameAction type, std::function<void()> callback) {
    DataInit();
    auto it = mHandlerDictionary.find(type);
    if (it == mHandlerDictionary.end()) return;
    this->startTask((this->*(it->second))(std::move(callback)));
  }

  eng::Task ActGameStart(std::function<void()> callback);
  eng::Task ActOptionMenu(std::function<void()> callback);
  eng::Task ActGameOver(std::function<void()> callback);

 private:
  std::map<GameAction, Routine> mHandlerDictionary;
};

class NomalGameAction : public GameActionBase<NomalGameAction> {};

template <class T>
class GameManagerBase : public MySingletonObjectBase<T> {};

class NomalGameManager : public GameManagerBase<NomalGameManager> {
 public:
  void GameStart(GameEventArgs* e) override;
  void GameOver(GameEventArgs* e) override;
};

}  // namespace game
