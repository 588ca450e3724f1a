/*
 * Connects an object's event handler methods to the bus. EventSet registers one static function
 * for all eighteen events with the event number as the operation, and dispatch turns that number
 * back into a call of the matching method. AddEvent puts further handlers beside these and
 * remembers them, so that onDestroy can take both kinds off the bus, which holds only a bare
 * pointer to the object.
 */
#include "game/core/object_base.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/physics/rigidbody2d.h"
#include "game/core/event_manager.h"

namespace game {

const char* gameEventName(GameEvent e) {
  // Indexed by the event's number, so the names must stay in the enum's order, which is not that
  // of kSetOrder below.
  static const char* names[kGameEventCount] = {
      "GameInit",         "GameStart",      "PlayerControlStart", "Flick",
      "ScreenTouchStart", "ScreenTouching", "ScreenTouchRelease", "ScreenTouchEnd",
      "StartSetAnchor",   "SettingAnchor",  "EndAnchor",          "GameOver",
      "Damage",           "Damaged",        "WaitSettingAnchor",  "HitWallEnter",
      "HitWallExit",      "SwingOneLoop"};
  const int i = int(e);
  return i >= 0 && i < kGameEventCount ? names[i] : "?";
}

std::string demangleTypeName(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // A name that cannot be demangled is returned as it came. The demangler allocates its result
  // with malloc, hence the free, which does nothing on null.
  std::string out = status == 0 && d ? d : mangled;
  std::free(d);
  return out;
}

eng::Rigidbody2D* ObjectBaseCore::ObjectRigidbody2D() const { return gameObject().getComponent<eng::Rigidbody2D>(); }

EventHandler ObjectBaseCore::handlerFor(GameEvent type) {
  // The bus finds an entry by target and operation, so a handler built anew here matches the one
  // subscribed earlier.
  EventHandler h{this, std::uintptr_t(type), nullptr, &ObjectBaseCore::dispatch};
  return h;
}

// The object unsubscribes in its destroy hook, and the bus never runs a removed handler, so the target is alive
// whenever this runs.
void ObjectBaseCore::dispatch(const void* target, std::uintptr_t operation, GameEventArgs* e) {
  // The target was stored as an ObjectBaseCore pointer, so it must be cast back to exactly that
  // type before any method is called.
  auto* self = static_cast<ObjectBaseCore*>(const_cast<void*>(target));
  switch (GameEvent(operation)) {
    case GameEvent::GameInit: self->GameInit(e); break;
    case GameEvent::GameStart: self->GameStart(e); break;
    case GameEvent::PlayerControlStart: self->PlayerControlStart(e); break;
    case GameEvent::Flick: self->OnFlick(e); break;
    case GameEvent::ScreenTouchStart: self->ScreenTouchStart(e); break;
    case GameEvent::ScreenTouching: self->ScreenTouching(e); break;
    case GameEvent::ScreenTouchRelease: self->ScreenTouchRelease(e); break;
    case GameEvent::ScreenTouchEnd: self->ScreenTouchEnd(e); break;
    case GameEvent::StartSetAnchor: self->StartSetAnchor(e); break;
    case GameEvent::SettingAnchor: self->SettingAnchor(e); break;
    case GameEvent::EndAnchor: self->EndAnchor(e); break;
    case GameEvent::GameOver: self->GameOver(e); break;
    case GameEvent::Damage: self->Damage(e); break;
    case GameEvent::Damaged: self->Damaged(e); break;
    case GameEvent::WaitSettingAnchor: self->WaitSettingAnchor(e); break;
    case GameEvent::HitWallEnter: self->HitWallEnter(e); break;
    case GameEvent::HitWallExit: self->HitWallExit(e); break;
    case GameEvent::SwingOneLoop: self->SwingOneLoop(e); break;
  }
}

// The subscription order of the eighteen handlers.
static constexpr GameEvent kSetOrder[kGameEventCount] = {
    GameEvent::GameInit,         GameEvent::GameStart,         GameEvent::PlayerControlStart,
    GameEvent::ScreenTouchStart, GameEvent::ScreenTouching,    GameEvent::ScreenTouchRelease,
    GameEvent::ScreenTouchEnd,   GameEvent::GameOver,          GameEvent::StartSetAnchor,
    GameEvent::SettingAnchor,    GameEvent::EndAnchor,         GameEvent::Damage,
    GameEvent::Damaged,          GameEvent::WaitSettingAnchor, GameEvent::Flick,
    GameEvent::HitWallEnter,     GameEvent::HitWallExit,       GameEvent::SwingOneLoop};

// Call once per EventClear: a second call would add every handler again, and one EventClear
// removes only one entry per event.
void ObjectBaseCore::EventSet() {
  // As Subscribe(t, handlerFor(t)) for each t in order.
  EventManager::SubscribeEach(this, &ObjectBaseCore::dispatch, kSetOrder, kGameEventCount);
  mSubscribed = true;
}

void ObjectBaseCore::EventClear() {
  mSubscribed = false;
  // As Unsubscribe(t, handlerFor(t)) for each t in order.
  EventManager::UnsubscribeEach(this, kSetOrder, kGameEventCount);
}

// Operation 3 is stored as 0x1003, so removing the built-in handler with operation 3 leaves this
// one in place.
void ObjectBaseCore::AddEvent(GameEvent type, std::uintptr_t operation, std::function<void(GameEventArgs*)> fn) {
  // Operations of added handlers live above the event numbers so they never equal one of the eighteen.
  EventHandler h{this, operation + 0x1000, std::move(fn), nullptr};
  // The kept copy has the same target and operation as the subscribed one, which is what onDestroy
  // needs to remove it.
  mAdded.push_back({type, h});
  EventManager::Subscribe(type, h);
}

void ObjectBaseCore::onDestroy() {
  // An override must still call this, or the bus would go on calling into a freed object.
  if (mSubscribed) EventClear();
  for (auto& [t, h] : mAdded) EventManager::Unsubscribe(t, h);
  mAdded.clear();
}

}  // namespace game
