#pragma once
// A scene with the event bus and the two data components on a memory store and a fixed calendar.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/calendar.h"
#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/core/event_manager.h"
#include "game/data/gamesetting.h"
#include "game/data/save_data.h"

namespace game::test {

class DataScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setStore(std::make_unique<eng::MemoryStore>());
    auto cal = std::make_unique<eng::FixedCalendar>(eng::DateTime{2024, 3, 10, 9, 30, 0});
    calendar = cal.get();
    engine.setCalendar(std::move(cal));
    eng::GameObject* o = engine.createObject("GameData");
    setting = o->addComponent<Gamesetting>();
    save = o->addComponent<SaveData>();
    // The data components subscribe to the bus like every ObjectBase.
    engine.createObject("EventManager")->addComponent<EventManager>();
    engine.frame();
  }

  eng::KeyValueStore& store() { return engine.store(); }
  void setNow(eng::DateTime t) { calendar->set(t); }

  eng::Engine engine;
  eng::FixedCalendar* calendar = nullptr;
  Gamesetting* setting = nullptr;
  SaveData* save = nullptr;
};

}  // namespace game::test
