#pragma once
// The bases of the game's components and the game-event vocabulary.
//
// ObjectBase<T> gives every play component the eighteen overridable event handlers and subscribes them to the
// EventManager at its first frame. MyObjectBase<T> is for objects that exist many times, MySingletonObjectBase<T>
// for one-per-scene objects reached through a static Instance().
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {
class Rigidbody2D;
}

namespace game {

class DamageBase;

// The game events. Each comment names the main handlers (overrides of the handler of the same name).
enum class GameEvent : std::int32_t {
  GameInit = 0,            // no override
  GameStart = 1,           // NomalGameManager (starts the game-start action), UserController (opens the input)
  PlayerControlStart = 2,  // no override
  Flick = 3,               // no override of OnFlick
  ScreenTouchStart = 4,    // TestUserCharacter (turns it into StartSetAnchor), Rope
  ScreenTouching = 5,      // TestUserCharacter (SettingAnchor while anchored)
  ScreenTouchRelease = 6,  // TestUserCharacter (SettingAnchor while anchored), Rope
  ScreenTouchEnd = 7,      // UserCharacter (releases the rope: EndAnchor)
  StartSetAnchor = 8,      // TestUserCharacter, Rope, RopeHitObject, Bar, Life, StageObjectManager,
                           // MapObjectManager, PlanetObject (forgets its per-anchor flags)
  SettingAnchor = 9,       // TestUserCharacter (the swing tick), Rope, RopeHitObject
  EndAnchor = 10,          // UserCharacter, Rope, Life
  GameOver = 11,           // TestUserCharacter, NomalGameManager, UserController, PauseManager,
                           // PenaltyController, StageObjectManager
  Damage = 12,             // Life (decides whether the hit counts), RopeHitObject
  Damaged = 13,            // UserCharacter (blinks), UserCamera, UserCamera2 (shake)
  WaitSettingAnchor = 14,  // TestUserCharacter, Rope (nothing sends it)
  HitWallEnter = 15,       // Rope
  HitWallExit = 16,        // Rope
  SwingOneLoop = 17,       // no override
};
constexpr int kGameEventCount = 18;
const char* gameEventName(GameEvent e);

// Argument records. Handlers receive a pointer that may be null (an empty argument) and test the type.
struct GameEventArgs {
  virtual ~GameEventArgs() = default;
};

struct DamageEventArgs : GameEventArgs {
  eng::Ref<DamageBase> DamageObject;
};

// A handler is identified by (target object, operation); two handlers are equal when both are equal.
// It runs either `invoke` (a plain function given the identity: no heap, what the components use) or `call`
// (any callable, for tests and one-off waits).
struct EventHandler {
  using Invoke = void (*)(const void* target, std::uintptr_t operation, GameEventArgs*);
  const void* target = nullptr;
  std::uintptr_t operation = 0;
  std::function<void(GameEventArgs*)> call;
  Invoke invoke = nullptr;
  bool empty() const { return !invoke && !call; }
  bool sameAs(const EventHandler& o) const { return target == o.target && operation == o.operation; }
};

// The non-template part of ObjectBase<T>: the handlers and the bus plumbing.
class ObjectBaseCore : public eng::Component {
 public:
  ObjectBaseCore() = default;
  ObjectBaseCore(const ObjectBaseCore& o) : eng::Component(o) {}  // subscriptions are not copied
  // The same for a reused copy: it leaves its bus entries when it is removed, and starts with none.
  ObjectBaseCore& operator=(const ObjectBaseCore& o) {
    eng::Component::operator=(o);
    mAdded.clear();
    mSubscribed = false;
    return *this;
  }

  // Scene-object shortcuts.
  eng::Vec3 Position() const { return gameObject().position(); }
  void Position(eng::Vec3 p) { gameObject().setPosition(p); }
  eng::Vec3 Scale() const { return gameObject().localScale(); }
  void Scale(eng::Vec3 s) { gameObject().setLocalScale(s); }
  bool IsActiveOblect() const { return gameObject().activeSelf(); }
  void IsActiveOblect(bool on) { gameObject().setActive(on); }
  eng::Rigidbody2D* ObjectRigidbody2D() const;

  // The eighteen handlers; each does nothing in the base.
  virtual void GameInit(GameEventArgs*) {}
  virtual void GameStart(GameEventArgs*) {}
  virtual void PlayerControlStart(GameEventArgs*) {}
  virtual void ScreenTouchStart(GameEventArgs*) {}
  virtual void ScreenTouching(GameEventArgs*) {}
  virtual void ScreenTouchRelease(GameEventArgs*) {}
  virtual void ScreenTouchEnd(GameEventArgs*) {}
  virtual void GameOver(GameEventArgs*) {}
  virtual void StartSetAnchor(GameEventArgs*) {}
  virtual void SettingAnchor(GameEventArgs*) {}
  virtual void EndAnchor(GameEventArgs*) {}
  virtual void Damage(GameEventArgs*) {}
  virtual void Damaged(GameEventArgs*) {}
  virtual void WaitSettingAnchor(GameEventArgs*) {}
  virtual void OnFlick(GameEventArgs*) {}
  virtual void HitWallEnter(GameEventArgs*) {}
  virtual void HitWallExit(GameEventArgs*) {}
  virtual void SwingOneLoop(GameEventArgs*) {}

  // Subscribes a handler that is not one of the eighteen; `operation` tells this object's handlers apart.
  void AddEvent(GameEvent type, std::uintptr_t operation, std::function<void(GameEventArgs*)> fn);
  void EventSet();
  void EventClear();

  // The handler through which event `type` reaches this object's override.
  EventHandler handlerFor(GameEvent type);

  void onStart() override { EventSet(); }
  void onDestroy() override;

 private:
  static void dispatch(const void* target, std::uintptr_t operation, GameEventArgs* e);
  std::vector<std::pair<GameEvent, EventHandler>> mAdded;
  bool mSubscribed = false;
};

template <class T>
class ObjectBase : public ObjectBaseCore {
 public:
  std::shared_ptr<eng::Component> clone() const override { return eng::cloneAs<T>(static_cast<const T&>(*this)); }
  bool recyclable() const override { return eng::recyclableAs<T>(*this); }
  void assignFrom(const eng::Component& src) override { eng::assignAs<T>(*this, src); }
  unsigned tickHooks() const override { return eng::tickHooksOf<T>(*this, &T::update, &T::lateUpdate); }
};

template <class T>
class MyObjectBase : public ObjectBase<T> {
 public:
  T* Instance() {
    if (!mInstance) {
      mInstance = dynamic_cast<T*>(this);
      if (!mInstance) eng::log::error(" Instance is null :" + this->gameObject().name());
    }
    return mInstance;
  }
  std::shared_ptr<eng::Component> clone() const override {
    auto c = eng::cloneAs<T>(static_cast<const T&>(*this));
    static_cast<T&>(*c).mInstance = nullptr;
    return c;
  }
  void assignFrom(const eng::Component& src) override {
    eng::assignAs<T>(*this, src);
    mInstance = nullptr;
  }

 private:
  T* mInstance = nullptr;
};

template <class T>
class MySingletonObjectBase : public ObjectBase<T> {
 public:
  bool IsDontDestroyOnLoad = false;

  // The scene's one live T, or nullptr (logged) when there is none.
  static T* Instance() {
    if (T* t = mInstance.get(); t && !t->isDestroying()) return t;
    eng::Engine* e = eng::Engine::current();
    T* found = e ? e->findObjectOfType<T>() : nullptr;
    if (found && found->isDestroying()) found = nullptr;
    mInstance = found;
    if (!found) eng::log::error(typeLabel() + "is nothing. May be don't active Object.");
    return found;
  }
  // Quiet variant for code that must cope with absence (scene teardown, optional services).
  static T* InstanceOrNull() {
    if (T* t = mInstance.get(); t && !t->isDestroying()) return t;
    eng::Engine* e = eng::Engine::current();
    T* found = e ? e->findObjectOfType<T>() : nullptr;
    if (found && found->isDestroying()) found = nullptr;
    mInstance = found;
    return found;
  }
  // The instance found last, as it is now (perhaps being destroyed), without searching the scene.
  static T* CachedInstance() { return mInstance.get(); }
  static void InstanceDestroy() {
    if (T* t = mInstance.get(); t) t->engine().destroy(t);
  }

  // A duplicate removes itself with its whole object and never runs onSingletonCreate; derived classes put their
  // creation work there.
  void onCreate() final {
    T* inst = Instance();
    if (inst != static_cast<T*>(this)) {
      mDuplicate = true;
      this->engine().destroy(&this->gameObject());
      return;
    }
    if (IsDontDestroyOnLoad) this->engine().dontDestroyOnLoad(&this->gameObject());
    onSingletonCreate();
  }
  virtual void onSingletonCreate() {}
  bool IsDuplicate() const { return mDuplicate; }

 private:
  static std::string typeLabel() {
    std::string n = eng::Engine::current() ? demangledName() : "";
    return n;
  }
  static std::string demangledName();
  static inline eng::Ref<T> mInstance;
  bool mDuplicate = false;
};

std::string demangleTypeName(const char* mangled);

template <class T>
std::string MySingletonObjectBase<T>::demangledName() {
  std::string n = demangleTypeName(typeid(T).name());
  if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
  return n;
}

// Receives clicks from menu buttons.
class ListenerBase : public eng::Component {
 public:
  ENG_CLONEABLE(ListenerBase)
  virtual void ClickUpdate(eng::GameObject* clicked) { (void)clicked; }
};

}  // namespace game
