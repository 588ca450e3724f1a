#include "game/core/event_manager.h"

#include "game/core/data_load_manager.h"

namespace game {
namespace {
EventManager::SendObserver gObserver;
}

void EventManager::SetSendObserver(SendObserver o) { gObserver = std::move(o); }

void EventManager::onSingletonCreate() {
  // Every list starts with one shared do-nothing handler, so a send nobody listens to is harmless.
  static const EventHandler noop{nullptr, 0, [](GameEventArgs*) {}};
  for (auto& l : mHandlerDictionary) l = std::make_shared<const List>(List{noop});
  engine().setTargetFrameRate(60);
}

void EventManager::onStart() {
  MySingletonObjectBase<EventManager>::onStart();
  startTask(Started(), "Started");
}

eng::Task EventManager::Started() {
  co_await eng::NextFrame{};
  if (DataLoadManager* d = DataLoadManager::Instance()) {
    co_await d->startTask(d->LoadData([] { EventManager::Send(GameEvent::GameInit); }), "LoadData");
  }
  Send(GameEvent::GameStart);
}

void EventManager::Subscribe(GameEvent type, const EventHandler& handler) {
  if (handler.empty()) return;
  EventManager* m = InstanceOrNull();
  if (!m) {
    Instance();  // logs the missing singleton
    return;
  }
  auto& slot = m->mHandlerDictionary[size_t(type)];
  auto next = std::make_shared<List>(slot ? *slot : List{});
  next->push_back(handler);
  slot = std::move(next);
}

void EventManager::Unsubscribe(GameEvent type, const EventHandler& handler) {
  if (handler.empty()) return;
  // Quiet: objects unsubscribe while their scene is being torn down, possibly after the bus itself.
  EventManager* m = InstanceOrNull();
  if (!m) return;
  auto& slot = m->mHandlerDictionary[size_t(type)];
  if (!slot) return;
  for (size_t i = slot->size(); i-- > 0;) {
    if ((*slot)[i].sameAs(handler)) {
      auto next = std::make_shared<List>(*slot);
      next->erase(next->begin() + long(i));
      slot = std::move(next);
      return;
    }
  }
}

void EventManager::Send(GameEvent type, GameEventArgs* e) {
  EventManager* m = Instance();
  if (!m) return;
  if (gObserver) gObserver(type, e);
  std::shared_ptr<const List> list = m->mHandlerDictionary[size_t(type)];
  if (!list) return;
  for (const auto& h : *list) h.call(e);
}

size_t EventManager::handlerCount(GameEvent type) const {
  auto& l = mHandlerDictionary[size_t(type)];
  return l ? l->size() : 0;
}

eng::Task EventManager::_WaitForEvent(GameEvent type, std::function<bool(GameEventArgs*)> condition) {
  auto waiting = std::make_shared<bool>(true);
  static std::uintptr_t nextId = 1;
  EventHandler h{waiting.get(), nextId++, [waiting, condition](GameEventArgs* e) {
                   *waiting = !(condition ? condition(e) : true);
                 }};
  // Unsubscribes however the task ends: normally, or killed with its owner while it waits.
  struct Subscription {
    GameEvent type;
    EventHandler handler;
    ~Subscription() { Unsubscribe(type, handler); }
  };
  Subscribe(type, h);
  const Subscription sub{type, h};
  *waiting = true;
  while (*waiting) co_await eng::NextFrame{};
}

}  // namespace game
