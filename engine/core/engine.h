#pragma once
// The engine context: objects, scenes, the frame loop, time, input, tasks, resources and services.
// Nothing here knows about the game. The platform (app/) drives frame() once per fixed step.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/calendar.h"
#include "engine/core/class_index.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"

namespace eng {

class KeyValueStore;

// A subsystem that takes part in the frame: physics, picking, rendering, audio.
class Module {
 public:
  virtual ~Module() = default;
  virtual void physicsPhase(Engine&) {}  // phase 3
  virtual void pickPhase(Engine&) {}     // phase 4
  virtual void renderPhase(Engine&) {}   // phase 9
  virtual void audioPhase(Engine&) {}    // phase 9, after rendering
  virtual void beforeSceneLoad(Engine&) {}
  // The application pausing or resuming, after the components heard it.
  virtual void appPause(Engine&, bool /*paused*/) {}
};

// Where pointer samples come from each frame (the window, a replay file, a test).
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  virtual PointerSample sample(long long frame) = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine whose frame is running (or the most recently created one). The game's static singleton
  // lookups go through this; engine code itself is always passed its Engine.
  static Engine* current();
  void makeCurrent();

  // ---- wiring ----
  void setClock(std::unique_ptr<Clock> c);
  Clock& clock() { return *clock_; }
  void setCalendar(std::unique_ptr<Calendar> c);
  Calendar& calendar() { return *calendar_; }
  void setStore(std::unique_ptr<KeyValueStore> s);
  KeyValueStore& store();
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  Scheduler& scheduler() { return scheduler_; }
  void setPointerSource(PointerSource* s) { pointerSource_ = s; }
  const Input& input() const { return input_; }
  const Pointer& pointer() const { return input_.pointer(); }
  // Logical screen size in pixels (the portrait picture, 540x960 by default).
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void setScreenSize(int w, int h) {
    screenW_ = w;
    screenH_ = h;
  }

  // Modules take part in the frame phases, in the order added. The engine owns them.
  template <class T>
  T* addModule(std::unique_ptr<T> m) {
    T* raw = m.get();
    modules_.push_back(std::move(m));
    services_[std::type_index(typeid(T))] = raw;
    return raw;
  }
  // Services: any object registered by type (modules are registered under their own type too).
  template <class T>
  void setService(T* s) {
    services_[std::type_index(typeid(T))] = s;
  }
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // ---- time ----
  const Time& time() const { return time_; }
  void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  void setTargetFrameRate(int fps) { time_.targetFrameRate = fps; }

  // ---- objects ----
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  GameObject* createTemplate(std::string name);  // a root that is never part of a scene
  // Deep copy; the copy's root is named "<name>(Clone)". Creation hooks of the copy run at once.
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& original, Vec3 position, GameObject* parent = nullptr);
  // Removed at the end of the frame (or after `delay` seconds of game time).
  void destroy(GameObject* o, float delay = 0);
  void destroy(Component* c, float delay = 0);
  void dontDestroyOnLoad(GameObject* o);
  // Removed copies of templates are kept (up to kParkedPerShape of each shape) and turned into later copies of
  // any template of the same shape, so spawning and removing things all the time allocates nothing. Off under
  // the address sanitizer, so that it sees every object freed; switching it off frees what is kept.
  static constexpr int kParkedPerShape = 32;
  // What a scene load removes is let go of at once (weak references read empty, every hook ran), but the copies'
  // memory is freed over the following frames, this many objects and components a frame, so that the load's
  // frame does not pay for freeing the whole old scene. Only with recycling on (see below).
  static constexpr size_t kFreedPerFrame = 64;
  size_t buriedCount() const { return buried_.size() - buriedFreed_; }
  void setRecycling(bool on);
  bool recycling() const { return recycling_; }
  // How many removed copies wait to become copies of `tmpl` (or of another template of its shape).
  int parkedCopies(const GameObject& tmpl) const;
  // Makes waiting copies of a template until its shape has `n` (at most kParkedPerShape), so that the first
  // copies in play allocate nothing either. Runs no hooks and changes nothing in the scene: for loading.
  void reserveCopies(const GameObject& tmpl, int n);

  // Finding (active objects only, like every lookup unless asked).
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // Both walk the live Ts (see ClassIndex), not the whole scene.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    const GameObject* o =
        byClass_.first(ClassIndex::query<T>(), typeid(T), &ClassIndex::isA<T>, includeInactive);
    return o ? o->getComponent<T>() : nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    std::vector<const GameObject*>& owners =
        byClass_.all(ClassIndex::query<T>(), typeid(T), &ClassIndex::isA<T>, includeInactive);
    for (const GameObject* o : owners)
      for (auto& c : o->components())
        if (!c->isDestroying())
          if (auto* t = byClass_.cast<T>(*c)) out.push_back(t);
    owners.clear();
    return out;
  }
  // Scene objects in creation order (templates excluded).
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> rootObjects() const;

  // ---- scenes ----
  using SceneBuilder = std::function<void(Engine&)>;
  void registerScene(int buildIndex, std::string name, SceneBuilder build);
  // Takes effect at the start of the next frame; every object not marked to survive is replaced.
  void loadScene(int buildIndex);
  int sceneIndex() const { return sceneIndex_; }
  const std::string& sceneName() const;
  long long sceneFrame() const { return sceneFrame_; }  // 1 in the first frame of the loaded scene
  // Also true while the old scene is being torn down, so that its destroy hooks know it is going as a whole.
  bool scenePending() const { return pendingScene_ >= 0 || unloading_; }

  // ---- the frame ----
  void frame();
  // Application life cycle, from the platform.
  void appPause(bool paused);
  void appQuit();

  // Called from GameObject/Component.
  void onComponentAttached(Component& c);
  void onActiveChanged(GameObject& o, bool wasActive);
  void onComponentEnabledChanged(Component& c);
  void onTemplateComponent(Component& c) { byClass_.note(c); }
  ClassIndex& classIndex() const { return byClass_; }
  void onReparented() { ++reparents_; }
  unsigned long long reparents() const { return reparents_; }

 private:
  struct PendingDestroy {
    std::weak_ptr<Object> target;
    double at;  // game time
  };
  void awaken(Component& c);
  void runDeferredCreation();
  void runStarts();
  void processDestroys(bool all);
  void destroyNow(GameObject& o);
  void destroyComponentNow(Component& c);
  void markDestroying(GameObject& o);
  void doLoadScene();
  void compact();
  void mendLinks();
  void bury(std::shared_ptr<GameObject>& o);
  void freeBuried(size_t n);
  GameObject* cloneTree(const GameObject& src, GameObject* parent, CloneMap& map, std::vector<Component*>& created,
                        bool root = true);
  // Recycling of removed copies (see setRecycling).
  struct ParkedList {
    std::uint64_t key = 0;       // shapeKey of the trees
    GameObject* head = nullptr;  // the next to reuse, linked through nextParked_
    GameObject* tail = nullptr;
    int count = 0;
  };
  static std::uint64_t shapeKey(const GameObject& src);
  ParkedList* parkedList(std::uint64_t key, bool make);
  bool sameShape(const GameObject& copy, const GameObject& src, bool parked) const;
  void park(GameObject& o, const GameObject& src);
  // Each live component of src with the slot of o that holds its copy (o has src's shape).
  template <class F>
  static void forEachCopySlot(GameObject& o, const GameObject& src, F&& f);
  GameObject* reuseParked(const GameObject& src, GameObject* parent, CloneMap& map, std::vector<Component*>& created);
  void revive(GameObject& o, const GameObject& src, GameObject* parent, bool root, CloneMap& map,
              std::vector<Component*>& created);
  void freeParked(GameObject* o);
  GameObject* buildParked(const GameObject& src, bool root);
  static void reserveName(std::string& name, const std::string& src, bool root);
  static void append(ParkedList& list, GameObject& root);
  static void prepend(ParkedList& list, GameObject& root);
  void freeAllParked();

  void enterObject(GameObject& o) { o.serial_ = ++serials_; }

  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Calendar> calendar_;
  std::unique_ptr<KeyValueStore> store_;
  Random random_;
  Resources resources_;
  Scheduler scheduler_;
  Input input_;
  PointerSource* pointerSource_ = nullptr;
  Time time_;
  int screenW_ = 540, screenH_ = 960;

  std::vector<std::unique_ptr<Module>> modules_;
  std::unordered_map<std::type_index, void*> services_;

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<GameObject>> templates_;
  std::vector<Component*> components_;  // live components in creation order
  std::vector<Component*> deferred_;    // creation hooks waiting for the end of a scene build
  std::vector<Component*> creating_;    // runDeferredCreation's list while their hooks run
  // The live components whose class has an update, and those with a late update, in creation order.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  int deferDepth_ = 0;
  // onActiveChanged's lists, one pair per nesting level, kept for reuse.
  struct ActiveScratch {
    std::vector<Component*> comps;
    std::vector<Ref<Component>> refs;
  };
  std::vector<ActiveScratch> activeScratch_;
  int activeDepth_ = 0;
  std::vector<PendingDestroy> destroys_;
  bool needsCompact_ = false;
  bool linksChanged_ = false;  // a destroy hook created or moved objects (see mendLinks)
  // Removed copies that a scene load let go of, freed a slice per frame from the frame after the load.
  bool burying_ = false;
  std::vector<Object*> buried_;
  size_t buriedFreed_ = 0;
  bool startsPending_ = false;  // some component may be due its first-frame hook
  bool recycling_ = pool::kRecycles;
  std::vector<ParkedList> parked_;  // one per shape seen; a game has a few dozen
  // Working lists of instantiate and destruction, kept for reuse so that spawning allocates nothing for them.
  CloneMap cloneMap_;
  std::vector<Component*> cloneCreated_;
  std::vector<std::vector<Component*>> awakenScratch_;
  int awakenDepth_ = 0;
  std::vector<std::shared_ptr<Object>> dueScratch_;
  std::vector<GameObject*> treeScratch_, stackScratch_;
  std::vector<Component*> compsScratch_;
  mutable ClassIndex byClass_;  // the lookups sort classes as they go
  unsigned long long serials_ = 0;
  unsigned long long reparents_ = 0;  // setParent calls on scene objects

  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };
  std::map<int, SceneEntry> scenes_;
  int sceneIndex_ = -1;
  bool unloading_ = false;  // doLoadScene is destroying the old scene
  int pendingScene_ = -1;
  long long sceneFrame_ = 0;
};

}  // namespace eng
