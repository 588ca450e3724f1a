/*
 * Builds a small playable scene for each test and lets the test drive it frame by frame. SetUp
 * installs an in-memory store and the prefabs, registers a builder lambda for scene 0, loads that
 * scene and runs one frame, so a test body starts with components that have already been through a
 * frame. The builder fills the fixture's pointers and then calls Build, where a derived fixture
 * adds its own objects. Events sent through the static observer collect in a list the tests can
 * count. Loading scene 0 again runs the builder again and points the members at the new objects.
 */
#pragma once
// A small play scene for the field, score, life and pause tests: the bus, the data components, the pause
// manager, the counters, the life star, the pop-up manager, a map root, a character, an anchor marker and a
// sound manager that records what it is asked to play. Templates are the game's own field templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/core/data_load_manager.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"
#include "game/life/life.h"
#include "game/runend/pause_manager.h"
#include "game/score/combo_number_manager.h"
#include "game/score/counters.h"
#include "game/sound/sound_manager.h"
#include "game/swing/player_anchor.h"
#include "game/swing/user_character.h"

namespace game::test {

// The overrides store their arguments without calling the base class, so a test can check what was
// requested without real playback.
class RecordingSound : public SoundManager {
 public:
  ENG_CLONEABLE(RecordingSound)
  std::vector<SE> se;
  std::vector<std::pair<BGM, bool>> bgm;
  float volume = 1;
  void PlaySE(SE s) override { se.push_back(s); }
  void ChangeTimePlayBGM(BGM b, bool rich) override { bgm.push_back({b, rich}); }
  float GetBgmVolume() override { return volume; }
  void ChangeBgmVolume(float v) override { volume = v; }
  int count(SE s) const { return int(std::count(se.begin(), se.end(), s)); }
};

class FieldScene : public ::testing::Test {
 protected:
  // More scene content, built after the common part.
  virtual void Build(eng::Engine&) {}

  // The store, prefabs and observer are in place before the scene loads, so code that runs during
  // the build can use them and its events are recorded too.
  void SetUp() override {
    e.setStore(std::make_unique<eng::MemoryStore>());
    content::registerFieldPrefabs(e);
    EventManager::SetSendObserver([this](GameEvent ev, GameEventArgs*) { sent.push_back(ev); });
    e.registerScene(0, "field", [this](eng::Engine& en) {
      eng::GameObject* sys = en.createObject("GameSystem");
      sys->addComponent<EventManager>();
      sys->addComponent<DataLoadManager>();
      save = sys->addComponent<SaveData>();
      gs = sys->addComponent<Gamesetting>();
      pause = sys->addComponent<PauseManager>();
      sound = en.createObject("Sound")->addComponent<RecordingSound>();
      mapRoot = en.createObject("MapRoot");
      mapRoot->setTag("MapRoot");
      stars = en.createObject("StarCounter")->addComponent<StarCounter>();
      stars->SetDigitSprites("font/digit_%d");
      coins = en.createObject("CoinCounter")->addComponent<CoinCounter>();
      coins->SetDigitSprites("font/digit_%d");
      life = en.createObject("Life")->addComponent<Life>();
      pops = en.createObject("Pops")->addComponent<ComboNumberManager>();
      for (int d = 0; d < 10; ++d) pops->numberSprites[size_t(d)] = "digit" + std::to_string(d);
      chara = en.createObject("PlayerChara")->addComponent<UserCharacter>();
      anchor = en.createObject("PlayerAnchor")->addComponent<PlayerAnchor>();
      // Build runs last, so a derived fixture can already use members such as mapRoot, gs and
      // pause.
      Build(en);
    });
    e.loadScene(0);
    e.frame();
  }
  // The observer is static and captures this fixture; clearing it here keeps later sends,
  // including those during the engine's destruction, from writing to a list that no longer exists.
  void TearDown() override { EventManager::SetSendObserver(nullptr); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame();
  }
  int sentCount(GameEvent ev) const { return int(std::count(sent.begin(), sent.end(), ev)); }
  eng::GameObject* spawn(const char* path, eng::Vec3 pos, eng::GameObject* parent = nullptr) {
    eng::GameObject* t = e.resources().loadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    eng::GameObject* o = e.instantiate(*t, parent);
    o->setPosition(pos);
    return o;
  }

  eng::Engine e;
  std::vector<GameEvent> sent;
  // Borrowed pointers: the objects belong to the engine, and the builder assigns them.
  Gamesetting* gs = nullptr;
  SaveData* save = nullptr;
  PauseManager* pause = nullptr;
  RecordingSound* sound = nullptr;
  eng::GameObject* mapRoot = nullptr;
  StarCounter* stars = nullptr;
  CoinCounter* coins = nullptr;
  Life* life = nullptr;
  ComboNumberManager* pops = nullptr;
  UserCharacter* chara = nullptr;
  PlayerAnchor* anchor = nullptr;
};

}  // namespace game::test
