#pragma once
// The game-event bus: one ordered handler list per GameEvent, synchronous re-entrant dispatch.
#include <array>
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

class EventManager : public MySingletonObjectBase<EventManager> {
 public:
  EventManager() = default;
  EventManager(const EventManager& o) : MySingletonObjectBase<EventManager>(o) {}
  EventManager& operator=(const EventManager&) = delete;  // never reused
  ~EventManager() override;

  static void Subscribe(GameEvent type, EventHandler handler);
  // The same as Subscribe(types[i], {target, types[i], {}, invoke}) for each of the n types in order: an object's
  // handlers all at once, with one look for the bus.
  static void SubscribeEach(const void* target, EventHandler::Invoke invoke, const GameEvent* types, int n);
  static void Unsubscribe(GameEvent type, const EventHandler& handler);
  // The same as Unsubscribe(types[i], {target, types[i], {}, invoke}) for each of the n types in order, with one
  // look for the bus.
  static void UnsubscribeEach(const void* target, const GameEvent* types, int n);
  // `where` is the sender's file and line, for the trace.
  static void Send(GameEvent type, GameEventArgs* e = nullptr,
                   const std::source_location& where = std::source_location::current());
  // Ends after `type` was sent with an argument for which `condition` holds (empty condition: any).
  static eng::Task _WaitForEvent(GameEvent type, std::function<bool(GameEventArgs*)> condition);

  // Observers outside the bus (the trace file, the report): called for every Send, before the handlers.
  using SendObserver = std::function<void(GameEvent, GameEventArgs*, const std::source_location&)>;
  static void SetSendObserver(SendObserver o);
  static void SetSendObserver(std::function<void(GameEvent, GameEventArgs*)> o);
  static void SetSendObserver(std::nullptr_t) { SetSendObserver(SendObserver{}); }
  // A source file name as the trace prints it: relative to the source tree.
  static const char* SourcePath(const char* file);

  void onSingletonCreate() override;
  void onStart() override;
  // Takes the handler lists' room before the first frame, for the first bus.
  static void ReserveAhead();

  // For tests and the report: the handlers a Send would run now.
  size_t handlerCount(GameEvent type) const;

 private:
  eng::Task Started();
  void removeAt(size_t list, size_t index);
  void removeLast(GameEvent type, const void* target, std::uintptr_t operation);
  static EventManager* BusToLeave();
  void compact();

  // Lists change in place, without copies: a Send walks the entries that were there when it began (by index,
  // so entries appended meanwhile wait for the next Send) and skips entries removed meanwhile. Removal during
  // a dispatch only clears the entry; the list closes up once the outermost Send returns.
  struct Entry {
    const void* target;
    std::uintptr_t operation;
    EventHandler::Invoke invoke;
    // Held apart so that it stays put while it runs, even if the list grows or it unsubscribes itself.
    std::unique_ptr<std::function<void(GameEventArgs*)>> call;
    bool live = true;
  };
  using Lists = std::array<std::vector<Entry>, kGameEventCount>;
  Lists mHandlerDictionary{};
  // The room of a bus that went, for the next one: every game scene has its bus, and making the lists anew
  // (18 large blocks) cost each scene build as much again in the heap's bookkeeping.
  static Lists& spareLists();
  std::array<size_t, kGameEventCount> mRemoved{};  // cleared entries per list, waiting for compact()
  int mSending = 0;                                // depth of nested Sends
};

}  // namespace game
