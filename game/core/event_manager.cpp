#include "game/core/event_manager.h"

#include <cstring>

#include "game/core/data_load_manager.h"

namespace game {
namespace {
EventManager::SendObserver gObserver;
// Room for every handler of a busy field, so subscribing in play does not reallocate.
constexpr size_t kListReserve = 512;
}  // namespace

void EventManager::SetSendObserver(SendObserver o) { gObserver = std::move(o); }

void EventManager::SetSendObserver(std::function<void(GameEvent, GameEventArgs*)> o) {
  if (!o) {
    gObserver = nullptr;
    return;
  }
  gObserver = [o = std::move(o)](GameEvent t, GameEventArgs* e, const std::source_location&) { o(t, e); };
}

const char* EventManager::SourcePath(const char* file) {
  // This file's own name tells where the source tree starts.
  static const char* const self = std::source_location::current().file_name();
  static const size_t root = [] {
    const char* tail = std::strstr(self, "game/core/event_manager.cpp");
    return tail ? size_t(tail - self) : 0;
  }();
  return root && std::strncmp(file, self, root) == 0 ? file + root : file;
}

void EventManager::onSingletonCreate() {
  // Every list starts with one shared do-nothing handler, so a send nobody listens to is harmless.
  static const EventHandler::Invoke noop = [](const void*, std::uintptr_t, GameEventArgs*) {};
  Lists& spare = spareLists();
  for (size_t i = 0; i < mHandlerDictionary.size(); ++i) {
    auto& l = mHandlerDictionary[i];
    if (l.capacity() < spare[i].capacity()) l.swap(spare[i]);
    l.clear();
    l.reserve(kListReserve);
    l.push_back({nullptr, 0, noop, nullptr});
  }
  mRemoved = {};
  engine().setTargetFrameRate(60);
}

EventManager::Lists& EventManager::spareLists() {
  static Lists* spare = new Lists;  // never destroyed: a bus may go after static destruction began
  return *spare;
}

void EventManager::ReserveAhead() {
  for (auto& l : spareLists())
    if (l.capacity() < kListReserve) l.reserve(kListReserve);
}

EventManager::~EventManager() {
  Lists& spare = spareLists();
  for (size_t i = 0; i < mHandlerDictionary.size(); ++i) {
    auto& l = mHandlerDictionary[i];
    l.clear();
    if (l.capacity() > spare[i].capacity()) l.swap(spare[i]);
  }
}

void EventManager::onStart() {
  MySingletonObjectBase<EventManager>::onStart();
  startTask(Started(), "Started");
}

eng::Task EventManager::Started() {
  co_await eng::NextFrame{};
  if (DataLoadManager* d = DataLoadManager::Instance()) {
    eng::TaskHandle loading = d->startTask(d->LoadData([] { EventManager::Send(GameEvent::GameInit); }), "LoadData");
    co_await loading;
  }
  Send(GameEvent::GameStart);
}

void EventManager::Subscribe(GameEvent type, EventHandler handler) {
  if (handler.empty()) return;
  EventManager* m = InstanceOrNull();
  if (!m) {
    Instance();  // logs the missing singleton
    return;
  }
  Entry en{handler.target, handler.operation, handler.invoke, nullptr};
  if (!en.invoke) en.call = std::make_unique<std::function<void(GameEventArgs*)>>(std::move(handler.call));
  m->mHandlerDictionary[size_t(type)].push_back(std::move(en));
}

void EventManager::SubscribeEach(const void* target, EventHandler::Invoke invoke, const GameEvent* types, int n) {
  if (!invoke || n <= 0) return;
  EventManager* m = InstanceOrNull();
  if (!m) {
    for (int i = 0; i < n; ++i) Instance();  // logs the missing singleton, as n Subscribes would
    return;
  }
  for (int i = 0; i < n; ++i)
    m->mHandlerDictionary[size_t(types[i])].push_back({target, std::uintptr_t(types[i]), invoke, nullptr});
}

EventManager* EventManager::BusToLeave() {
  // Quiet: objects unsubscribe while their scene is being torn down, possibly after the bus itself. Once the bus
  // is going there is nothing left to leave, and asking for the instance would search the whole scene for a
  // live one, once per handler of every object torn down.
  EventManager* m = CachedInstance();
  if (m && m->isDestroying()) return nullptr;
  return m ? m : InstanceOrNull();
}

void EventManager::removeLast(GameEvent type, const void* target, std::uintptr_t operation) {
  const auto& list = mHandlerDictionary[size_t(type)];
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].live && list[i].target == target && list[i].operation == operation) {
      removeAt(size_t(type), i);
      return;
    }
  }
}

void EventManager::Unsubscribe(GameEvent type, const EventHandler& handler) {
  if (handler.empty()) return;
  if (EventManager* m = BusToLeave()) m->removeLast(type, handler.target, handler.operation);
}

void EventManager::UnsubscribeEach(const void* target, const GameEvent* types, int n) {
  if (n <= 0) return;
  if (EventManager* m = BusToLeave())
    for (int i = 0; i < n; ++i) m->removeLast(types[i], target, std::uintptr_t(types[i]));
}

void EventManager::removeAt(size_t list, size_t index) {
  auto& l = mHandlerDictionary[list];
  if (mSending > 0) {
    // A dispatch may be walking this list, or running this very entry: mark it; it will not run again.
    l[index].live = false;
    ++mRemoved[list];
  } else {
    l.erase(l.begin() + long(index));
  }
}

void EventManager::compact() {
  for (size_t i = 0; i < mHandlerDictionary.size(); ++i) {
    if (mRemoved[i] == 0) continue;
    std::erase_if(mHandlerDictionary[i], [](const Entry& en) { return !en.live; });
    mRemoved[i] = 0;
  }
}

void EventManager::Send(GameEvent type, GameEventArgs* e, const std::source_location& where) {
  EventManager* m = Instance();
  if (!m) return;
  if (gObserver) gObserver(type, e, where);
  const size_t li = size_t(type);
  ++m->mSending;
  // Entries appended during the dispatch lie past `n`; the vector may move, so index it afresh each time.
  const size_t n = m->mHandlerDictionary[li].size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& en = m->mHandlerDictionary[li][i];
    if (!en.live) continue;
    // Read everything before the call: the handler may append to this list and so move its entries.
    if (en.invoke) en.invoke(en.target, en.operation, e);
    else (*en.call)(e);
  }
  if (--m->mSending == 0) m->compact();
}

size_t EventManager::handlerCount(GameEvent type) const {
  return mHandlerDictionary[size_t(type)].size() - mRemoved[size_t(type)];
}

eng::Task EventManager::_WaitForEvent(GameEvent type, std::function<bool(GameEventArgs*)> condition) {
  auto waiting = std::make_shared<bool>(true);
  static std::uintptr_t nextId = 1;
  EventHandler h{waiting.get(), nextId++,
                 [waiting, condition](GameEventArgs* e) { *waiting = !(condition ? condition(e) : true); }};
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
