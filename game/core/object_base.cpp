#include "game/core/object_base.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/physics/rigidbody2d.h"
#include "game/core/event_manager.h"

namespace game {

const char* gameEventName(GameEvent e) {
  static const char* names[kGameEventCount] = {
      "GameInit",       "GameStart",     "PlayerControlStart", "Flick",          "ScreenTouchStart",
      "ScreenTouching", "ScreenTouchRelease", "ScreenTouchEnd", "StartSetAnchor", "SettingAnchor",
      "EndAnchor",      "GameOver",      "Damage",             "Damaged",        "WaitSettingAnchor",
      "HitWallEnter",   "HitWallExit",   "SwingOneLoop"};
  const int i = int(e);
  return i >= 0 && i < kGameEventCount ? names[i] : "?";
}

std::string demangleTypeName(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : mangled;
  std::free(d);
  return out;
}

eng::Rigidbody2D* ObjectBaseCore::ObjectRigidbody2D() const { return gameObject().getComponent<eng::Rigidbody2D>(); }

EventHandler ObjectBaseCore::handlerFor(GameEvent type) {
  eng::Ref<ObjectBaseCore> self(this);
  return EventHandler{this, std::uintptr_t(type), [self, type](GameEventArgs* e) {
                        if (ObjectBaseCore* o = self.get()) o->dispatch(type, e);
                      }};
}

void ObjectBaseCore::dispatch(GameEvent type, GameEventArgs* e) {
  switch (type) {
    case GameEvent::GameInit: GameInit(e); break;
    case GameEvent::GameStart: GameStart(e); break;
    case GameEvent::PlayerControlStart: PlayerControlStart(e); break;
    case GameEvent::Flick: OnFlick(e); break;
    case GameEvent::ScreenTouchStart: ScreenTouchStart(e); break;
    case GameEvent::ScreenTouching: ScreenTouching(e); break;
    case GameEvent::ScreenTouchRelease: ScreenTouchRelease(e); break;
    case GameEvent::ScreenTouchEnd: ScreenTouchEnd(e); break;
    case GameEvent::StartSetAnchor: StartSetAnchor(e); break;
    case GameEvent::SettingAnchor: SettingAnchor(e); break;
    case GameEvent::EndAnchor: EndAnchor(e); break;
    case GameEvent::GameOver: GameOver(e); break;
    case GameEvent::Damage: Damage(e); break;
    case GameEvent::Damaged: Damaged(e); break;
    case GameEvent::WaitSettingAnchor: WaitSettingAnchor(e); break;
    case GameEvent::HitWallEnter: HitWallEnter(e); break;
    case GameEvent::HitWallExit: HitWallExit(e); break;
    case GameEvent::SwingOneLoop: SwingOneLoop(e); break;
  }
}

// The subscription order of the eighteen handlers.
static constexpr GameEvent kSetOrder[kGameEventCount] = {
    GameEvent::GameInit,       GameEvent::GameStart,      GameEvent::PlayerControlStart, GameEvent::ScreenTouchStart,
    GameEvent::ScreenTouching, GameEvent::ScreenTouchRelease, GameEvent::ScreenTouchEnd, GameEvent::GameOver,
    GameEvent::StartSetAnchor, GameEvent::SettingAnchor,  GameEvent::EndAnchor,          GameEvent::Damage,
    GameEvent::Damaged,        GameEvent::WaitSettingAnchor, GameEvent::Flick,           GameEvent::HitWallEnter,
    GameEvent::HitWallExit,    GameEvent::SwingOneLoop};

void ObjectBaseCore::EventSet() {
  for (GameEvent t : kSetOrder) EventManager::Subscribe(t, handlerFor(t));
}

void ObjectBaseCore::EventClear() {
  for (GameEvent t : kSetOrder) EventManager::Unsubscribe(t, handlerFor(t));
}

void ObjectBaseCore::AddEvent(GameEvent type, std::uintptr_t operation, std::function<void(GameEventArgs*)> fn) {
  // Operations of added handlers live above the event numbers so they never equal one of the eighteen.
  EventHandler h{this, operation + 0x1000, std::move(fn)};
  mAdded.push_back({type, h});
  EventManager::Subscribe(type, h);
}

void ObjectBaseCore::onDestroy() {
  EventClear();
  for (auto& [t, h] : mAdded) EventManager::Unsubscribe(t, h);
  mAdded.clear();
}

}  // namespace game
