#pragma once
// The game-event bus: one ordered handler list per GameEvent, synchronous re-entrant dispatch.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

class EventManager : public MySingletonObjectBase<EventManager> {
 public:
  EventManager() = default;
  EventManager(const EventManager& o) : MySingletonObjectBase<EventManager>(o) {}

  static void Subscribe(GameEvent type, const EventHandler& handler);
  static void Unsubscribe(GameEvent type, const EventHandler& handler);
  static void Send(GameEvent type, GameEventArgs* e = nullptr);
  // Ends after `type` was sent with an argument for which `condition` holds (empty condition: any).
  static eng::Task _WaitForEvent(GameEvent type, std::function<bool(GameEventArgs*)> condition);

  // Observers outside the bus (the trace file, the report): called for every Send, before the handlers.
  using SendObserver = std::function<void(GameEvent, GameEventArgs*)>;
  static void SetSendObserver(SendObserver o);

  void onSingletonCreate() override;
  void onStart() override;

  // For tests and the report.
  size_t handlerCount(GameEvent type) const;

 private:
  eng::Task Started();
  using List = std::vector<EventHandler>;
  // Copy-on-write lists: a dispatch keeps the list it started with, so changes during it apply next time.
  std::array<std::shared_ptr<const List>, kGameEventCount> mHandlerDictionary{};
};

}  // namespace game
