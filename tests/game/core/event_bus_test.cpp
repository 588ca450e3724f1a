// The game-event bus and the component bases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/core/event_manager.h"
#include "game/core/object_base.h"

namespace {

using game::EventHandler;
using game::EventManager;
using game::GameEvent;
using game::GameEventArgs;

struct Bus : ::testing::Test {
  eng::Engine e;
  std::vector<std::string> log;
  void SetUp() override {
    e.setStore(std::make_unique<eng::MemoryStore>());
    e.createObject("bus")->addComponent<EventManager>();
    e.frame();
  }
  EventHandler handler(const void* target, std::uintptr_t op, std::string tag) {
    return {target, op, [this, tag](GameEventArgs*) { log.push_back(tag); }};
  }
};

TEST_F(Bus, SendWithoutSubscribersIsHarmless) {
  EventManager* m = EventManager::Instance();
  ASSERT_NE(m, nullptr);
  // The shared do-nothing entry and the bus's own (base, empty) handler.
  EXPECT_EQ(m->handlerCount(GameEvent::Damage), 2u);
  EventManager::Send(GameEvent::Damage);
  EXPECT_TRUE(log.empty());
}

TEST_F(Bus, DoubleSubscriptionRunsTwiceAndUnsubscribeRemovesTheLaterEntry) {
  int a = 0, b = 0;
  EventManager::Subscribe(GameEvent::Damage, handler(&a, 1, "a1"));
  EventManager::Subscribe(GameEvent::Damage, handler(&b, 1, "b"));
  EventManager::Subscribe(GameEvent::Damage, handler(&a, 1, "a2"));  // same identity, different body
  EventManager::Send(GameEvent::Damage);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b", "a2"}));
  log.clear();
  EventManager::Unsubscribe(GameEvent::Damage, handler(&a, 1, "whatever"));
  EventManager::Send(GameEvent::Damage);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b"}));
  log.clear();
  // Unknown identity, or an empty handler: no change.
  EventManager::Unsubscribe(GameEvent::Damage, handler(&a, 2, "x"));
  EventManager::Unsubscribe(GameEvent::Damage, EventHandler{&a, 1, nullptr});
  EventManager::Subscribe(GameEvent::Damage, EventHandler{&a, 1, nullptr});
  EventManager::Send(GameEvent::Damage);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b"}));
}

TEST_F(Bus, HandlersAddedDuringADispatchWaitForTheNextSendAndRemovedOnesNeverRunAgain) {
  int a = 0, late = 0, self = 0;
  EventHandler lateH = handler(&late, 1, "late");
  EventHandler removed = handler(&a, 2, "removed");
  EventManager::Subscribe(GameEvent::GameOver, {&a, 1, [&](GameEventArgs*) {
                                                  log.push_back("first");
                                                  EventManager::Subscribe(GameEvent::GameOver, lateH);
                                                  EventManager::Unsubscribe(GameEvent::GameOver, removed);
                                                }});
  EventManager::Subscribe(GameEvent::GameOver, removed);
  // Removes itself while it runs; its captures must stay valid until it returns.
  std::string tag = "self";
  EventManager::Subscribe(GameEvent::GameOver, {&self, 1, [&, tag](GameEventArgs*) {
                                                  EventManager::Unsubscribe(GameEvent::GameOver, handler(&self, 1, ""));
                                                  log.push_back(tag);
                                                }});
  EventManager::Send(GameEvent::GameOver);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "self"}));
  EXPECT_EQ(EventManager::Instance()->handlerCount(GameEvent::GameOver), 4u);  // noop, bus, first, late
  log.clear();
  EventManager::Send(GameEvent::GameOver);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));  // the second "late" came during this send
}

TEST_F(Bus, ARemovalInsideANestedSendHoldsForTheOuterDispatchToo) {
  int a = 0, b = 0, c = 0;
  // The nested send runs b, which removes c before the outer dispatch reaches it; a second identical entry
  // of b stays.
  EventManager::Subscribe(GameEvent::Damage, {&a, 1, [&](GameEventArgs*) {
                                                log.push_back("a");
                                                EventManager::Send(GameEvent::Damaged);
                                              }});
  EventManager::Subscribe(GameEvent::Damaged, {&b, 1, [&](GameEventArgs*) {
                                                 log.push_back("b");
                                                 EventManager::Unsubscribe(GameEvent::Damage, handler(&c, 1, ""));
                                               }});
  EventManager::Subscribe(GameEvent::Damage, handler(&c, 1, "c1"));
  EventManager::Subscribe(GameEvent::Damage, handler(&c, 1, "c2"));
  EventManager::Subscribe(GameEvent::Damage, handler(&b, 9, "after"));
  EventManager::Send(GameEvent::Damage);
  // Unsubscribe takes the later of two equal entries.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c1", "after"}));
  log.clear();
  EventManager::Send(GameEvent::Damage);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "after"}));
}

TEST_F(Bus, ManyObjectsComingAndGoingKeepTheirOrder) {
  // Subscriptions and removals in place, during and outside dispatches, with the lists growing past their
  // reserve; the survivors keep subscription order.
  std::vector<int> ids(700);
  for (int i = 0; i < 700; ++i) {
    ids[size_t(i)] = i;
    EventManager::Subscribe(GameEvent::SettingAnchor, handler(&ids[size_t(i)], 1, std::to_string(i)));
  }
  int killer = 0;
  EventManager::Subscribe(GameEvent::SettingAnchor, {&killer, 1, [&](GameEventArgs*) {
                                                       for (int i = 0; i < 700; i += 2)
                                                         EventManager::Unsubscribe(GameEvent::SettingAnchor,
                                                                                   handler(&ids[size_t(i)], 1, ""));
                                                     }});
  for (int i = 1; i < 700; i += 4) EventManager::Unsubscribe(GameEvent::SettingAnchor, handler(&ids[size_t(i)], 1, ""));
  EventManager::Send(GameEvent::SettingAnchor);
  EXPECT_EQ(log.size(), 700u - 175u);  // the odd ones removed beforehand never ran; the evens ran before killer
  log.clear();
  EventManager::Send(GameEvent::SettingAnchor);
  std::vector<std::string> want;
  for (int i = 3; i < 700; i += 4) want.push_back(std::to_string(i));
  EXPECT_EQ(log, want);
}

TEST_F(Bus, NestedSendsCompleteBeforeTheOuterDispatchMovesOn) {
  int a = 0, b = 0, c = 0;
  EventManager::Subscribe(GameEvent::ScreenTouchStart, {&a, 1, [&](GameEventArgs*) {
                                                          log.push_back("touch");
                                                          EventManager::Send(GameEvent::StartSetAnchor);
                                                        }});
  EventManager::Subscribe(GameEvent::ScreenTouchStart, handler(&b, 1, "touch-2"));
  EventManager::Subscribe(GameEvent::StartSetAnchor, handler(&c, 1, "anchor"));
  EventManager::Send(GameEvent::ScreenTouchStart);
  EXPECT_EQ(log, (std::vector<std::string>{"touch", "anchor", "touch-2"}));
}

// A component with all eighteen handlers counting what arrives.
struct Listener : game::MyObjectBase<Listener> {
  std::vector<GameEvent>* seen = nullptr;
  void GameOver(GameEventArgs*) override { seen->push_back(GameEvent::GameOver); }
  void OnFlick(GameEventArgs*) override { seen->push_back(GameEvent::Flick); }
  void Damage(GameEventArgs* e) override {
    // A handler tests the argument's type before reading it.
    auto* d = dynamic_cast<game::DamageEventArgs*>(e);
    seen->push_back(d ? GameEvent::Damage : GameEvent::Damaged);
  }
};

TEST_F(Bus, ObjectsSubscribeAtTheirFirstFrameAndNeverHearAnythingAfterDestruction) {
  std::vector<GameEvent> seen;
  auto* l = e.createObject("l")->addComponent<Listener>();
  l->seen = &seen;
  EventManager::Send(GameEvent::GameOver);  // created, but its first frame has not come
  EXPECT_TRUE(seen.empty());
  e.frame();
  EventManager::Send(GameEvent::GameOver);
  EventManager::Send(GameEvent::Flick);
  game::DamageEventArgs d;
  EventManager::Send(GameEvent::Damage, &d);
  EventManager::Send(GameEvent::Damage, nullptr);
  EXPECT_EQ(seen,
            (std::vector<GameEvent>{GameEvent::GameOver, GameEvent::Flick, GameEvent::Damage, GameEvent::Damaged}));
  EXPECT_EQ(EventManager::Instance()->handlerCount(GameEvent::SwingOneLoop), 3u);  // all eighteen subscribed
  EXPECT_EQ(l->Instance(), l);
  e.destroy(&l->gameObject());
  e.frame();
  seen.clear();
  for (int i = 0; i < game::kGameEventCount; ++i) EventManager::Send(GameEvent(i));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(EventManager::Instance()->handlerCount(GameEvent::SwingOneLoop), 2u);
}

// A scene load tears down listeners made before the bus and after it; the new scene's bus holds the new
// listeners alone, and one destroyed later in play takes only its own handlers with it.
TEST(BusSceneLoad, TheNextScenesBusHoldsOnlyItsOwnListeners) {
  eng::Engine e;
  e.setStore(std::make_unique<eng::MemoryStore>());
  std::vector<GameEvent> seen;
  std::vector<Listener*> made;
  e.registerScene(1, "scene", [&](eng::Engine& en) {
    made.clear();
    for (const char* name : {"before", "bus", "after1", "after2"}) {
      eng::GameObject* o = en.createObject(name);
      if (std::string(name) == "bus") {
        o->addComponent<EventManager>();
        continue;
      }
      made.push_back(o->addComponent<Listener>());
      made.back()->seen = &seen;
    }
  });
  for (int load = 0; load < 3; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    e.loadScene(1);
    e.frame();
    e.frame();
    // The shared do-nothing entry, the bus's own handler and the three listeners.
    ASSERT_EQ(EventManager::Instance()->handlerCount(GameEvent::GameOver), 5u);
    seen.clear();
    EventManager::Send(GameEvent::GameOver);
    EXPECT_EQ(seen.size(), 3u) << "each listener of this scene hears it once, none of an earlier one";
  }
  e.destroy(&made[1]->gameObject());
  e.frame();
  EXPECT_EQ(EventManager::Instance()->handlerCount(GameEvent::GameOver), 4u);
  seen.clear();
  EventManager::Send(GameEvent::GameOver);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Bus, WaitForEventEndsAtTheFrameCheckAfterAPassingSend) {
  struct Waiter : eng::Component {
    ENG_CLONEABLE(Waiter)
    bool done = false;
    eng::Task run() {
      eng::Task wait = EventManager::_WaitForEvent(GameEvent::Damage, [](GameEventArgs* e) { return e != nullptr; });
      co_await wait;
      done = true;
    }
  };
  auto* w = e.createObject("w")->addComponent<Waiter>();
  e.frame();
  w->startTask(w->run());
  game::DamageEventArgs d;
  EventManager::Send(GameEvent::Damage, nullptr);  // fails the condition
  EventManager::Send(GameEvent::Damage, &d);       // the last send before the check decides
  EXPECT_FALSE(w->done);
  e.frame();
  EXPECT_TRUE(w->done);
  EXPECT_EQ(EventManager::Instance()->handlerCount(GameEvent::Damage), 2u);  // its handler is gone
}

TEST_F(Bus, WaitForEventKilledWithItsOwnerLeavesNoHandlerBehind) {
  struct Waiter : eng::Component {
    ENG_CLONEABLE(Waiter)
    eng::Task run() {
      eng::Task wait = EventManager::_WaitForEvent(GameEvent::Damage, nullptr);
      co_await wait;
    }
  };
  auto* w = e.createObject("w")->addComponent<Waiter>();
  e.frame();
  w->startTask(w->run());
  EXPECT_EQ(EventManager::Instance()->handlerCount(GameEvent::Damage), 3u);
  w->gameObject().setActive(false);  // the task dies with its object
  e.frame();
  EXPECT_EQ(EventManager::Instance()->handlerCount(GameEvent::Damage), 2u);
}

struct Solo : game::MySingletonObjectBase<Solo> {
  int created = 0;
  void onSingletonCreate() override { ++created; }
};

TEST(Singleton, DuplicateDestroysItselfWithItsObject) {
  eng::Engine e;
  e.setStore(std::make_unique<eng::MemoryStore>());
  e.createObject("bus")->addComponent<EventManager>();
  auto* first = e.createObject("first")->addComponent<Solo>();
  eng::Ref<eng::GameObject> second = e.createObject("second");
  auto* dup = second->addComponent<Solo>();
  EXPECT_TRUE(dup->IsDuplicate());
  EXPECT_EQ(dup->created, 0);
  EXPECT_EQ(first->created, 1);
  EXPECT_EQ(Solo::Instance(), first);
  e.frame();
  EXPECT_FALSE(second);  // the whole object went
  // Handlers: only the survivor subscribed (the duplicate never had a first frame).
  EXPECT_EQ(EventManager::Instance()->handlerCount(GameEvent::GameInit), 3u);  // noop, bus itself, first
}

TEST(Singleton, MissingOrInactiveIsEmptyAndLogged) {
  eng::Engine e;
  auto* o = e.createObject("o");
  o->setActive(false);  // never created, so nothing filled the static reference
  o->addComponent<Solo>();
  e.frame();
  testing::internal::CaptureStderr();
  eng::log::setEnabled(true);
  EXPECT_EQ(Solo::Instance(), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Solois nothing. May be don't active Object."), std::string::npos) << err;
}

}  // namespace
