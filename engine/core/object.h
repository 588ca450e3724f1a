#pragma once
// Scene objects and components.
//
// Ownership: the Engine owns every GameObject (flat list, in creation order); a GameObject owns its
// components. Everything else holds weak references (Ref<T>), which read as empty once the target has been
// destroyed, so nothing can dangle.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/class_index.h"
#include "engine/core/math.h"
#include "engine/core/pool.h"

namespace eng {

namespace detail {
struct Parker;
struct InPlaceAccess;
}
class Engine;
class GameObject;
class Component;
class CloneMap;
struct Collision2D;
class Collider2D;
struct PointerEvent;
class TaskHandle;
class Task;
struct TaskRecord;

// Common root of GameObject and Component, only for weak references and destruction state.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // True once destroy() was called on this object (or an ancestor); it then takes part in nothing.
  bool isDestroying() const { return destroying_; }
 protected:
  Object() = default;
  Object(const Object&) : std::enable_shared_from_this<Object>() {}
  Object& operator=(const Object&) { return *this; }
 private:
  friend class Engine;
  friend class GameObject;
  friend struct detail::Parker;
  friend struct detail::InPlaceAccess;
  bool destroying_ = false;
  bool dead_ = false;      // hooks ran, memory about to be released
  bool parkable_ = false;  // owned through a control block whose deleter spares a parked object (detail::Parker)
  bool inPlace_ = false;   // shares one block with its count, which spares a buried object (detail::InPlace)
  bool parked_ = false;    // kept by the engine for a later copy of a template of the same shape
  bool buried_ = false;    // let go of by everything; the engine frees it a few frames later (Engine::bury)
};

namespace detail {
// The deleter of copies made by instantiate. The last owner going away deletes the object, unless the engine
// parked it to serve a later copy of a template of the same shape: then the memory stays, and a fresh control block is
// made when it is used again, so every weak reference to its old life reads empty. Or the engine buried it: every
// weak reference reads empty from now on, and the engine deletes it a few frames later.
struct Parker {
  template <class T>
  void operator()(T* p) const noexcept {
    const Object* o = static_cast<const Object*>(p);
    if (!o->parked_ && !o->buried_) delete p;
  }
  template <class T>
  static std::shared_ptr<T> own(T* p) {
    static_cast<Object*>(p)->parkable_ = true;
    return std::shared_ptr<T>(p, Parker{}, pool::Allocator<T>{});
  }
};
template <class T>
std::shared_ptr<T> ownParkable(T* p) {
  return Parker::own(p);
}
// Puts `n` blocks of the size ownParkable's control blocks take into the pool, so that the first scene build
// finds them there instead of taking each one from the heap.
void reserveOwners(std::size_t n);

struct InPlaceAccess {
  static bool buried(const Object* o) { return o->buried_; }
  static void own(Object* o) { o->inPlace_ = true; }
};

// The allocator of what createObject and addComponent make: one block for the object and its count, as
// make_shared makes it, but the last owner going away leaves a buried object standing (every weak reference
// reads empty all the same). The engine runs its destructor a few frames later (Engine::freeBuried); the block
// goes with the last weak reference, as make_shared's does.
template <class T>
struct InPlace {
  using value_type = T;
  InPlace() noexcept = default;
  template <class U>
  InPlace(const InPlace<U>&) noexcept {}  // NOLINT: converting, as allocators are
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
  template <class U>
  void destroy(U* p) noexcept {
    if (!InPlaceAccess::buried(static_cast<const Object*>(p))) p->~U();
  }
  template <class U>
  bool operator==(const InPlace<U>&) const noexcept {
    return true;
  }
};
template <class T, class... Args>
std::shared_ptr<T> makeInPlace(Args&&... args) {
  auto p = std::allocate_shared<T>(InPlace<T>{}, std::forward<Args>(args)...);
  InPlaceAccess::own(p.get());
  return p;
}
// Runs the destructor of an object that InPlace spared; its block goes once no weak reference is left.
inline void destroyInPlace(Object* o) {
  const std::weak_ptr<Object> block = o->weak_from_this();  // holds the block until the destructor is over
  o->~Object();
}
}  // namespace detail

// Weak reference to a GameObject or Component. Empty after the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { reset(p); }  // NOLINT: implicit on purpose, like a pointer
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : w_(o.weak()), p_(o.raw()) {}

  void reset(T* p = nullptr) {
    p_ = p;
    if (p) w_ = static_cast<const Object*>(p)->weak_from_this();
    else w_.reset();
  }
  T* get() const { return w_.expired() ? nullptr : p_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  // For CloneMap and conversions only.
  const std::weak_ptr<const Object>& weak() const { return w_; }
  T* raw() const { return p_; }

 private:
  std::weak_ptr<const Object> w_;
  T* p_ = nullptr;
};

// Defines the deep copy of a component class; every concrete component needs it (or derives from a base that
// provides it for its own type). It also tells the engine which frame ticks the class overrides, and lets the
// engine reuse a removed copy by assigning the original's fields to it (see cloneAs and assignAs).
#define ENG_CLONEABLE(T)                                                                                      \
  std::shared_ptr<::eng::Component> clone() const override { return ::eng::cloneAs<T>(*this); }               \
  bool recyclable() const override { return ::eng::recyclableAs<T>(*this); }                                  \
  void assignFrom(const ::eng::Component& src) override { ::eng::assignAs<T>(*this, src); }                  \
  unsigned tickHooks() const override { return ::eng::tickHooksOf<T>(*this, &T::update, &T::lateUpdate); }

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override = default;

  virtual std::shared_ptr<Component> clone() const = 0;
  // Reuse of a removed copy: whether assignFrom can turn this component into a fresh copy of one of the same
  // class, and doing it. Assignment must mean what the copy constructor means, so a class that writes its own
  // copy constructor writes the matching assignment too, or deletes it (and is then never reused).
  virtual bool recyclable() const { return false; }
  virtual void assignFrom(const Component&) {}
  // On a copy made ahead of play (Engine::reserveCopies), which runs no hooks: take now the room the component
  // will need in play, which a copy that has lived once already has.
  virtual void reserveAhead() {}
  // A scene load frees the old scene's copies over the next frames, after every hook ran and every weak reference
  // reads empty. A class whose destructor does more than let go of memory (something another object or a module
  // would notice) says no, and is freed at once as before.
  virtual bool mayFreeLater() const { return true; }
  // After a deep copy: point references at objects inside the copied tree to their copies.
  virtual void remapRefs(const CloneMap&) {}

  GameObject& gameObject() const { return *owner_; }
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;
  std::string typeName() const;

  // Convenience shortcuts to the owner.
  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  // Resumable tasks owned by this component. Starting runs the task at once up to its first wait.
  TaskHandle startTask(Task task, std::string name = {});
  void stopTask(std::string_view name);
  void stopTask(const TaskHandle& h);
  void stopAllTasks();

  // ---- hooks (all empty by default) ----
  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onContactBegin(const Collision2D&) {}
  virtual void onContactStay(const Collision2D&) {}
  virtual void onContactEnd(const Collision2D&) {}
  virtual void onTriggerStay(Collider2D&) {}
  virtual void onTriggerEnd(Collider2D&) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerDrag(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onAppPause(bool /*paused*/) {}
  virtual void onAppQuit() {}

  bool created() const { return created_; }
  bool started() const { return started_; }

  // Which of update (kTickUpdate) and lateUpdate (kTickLate) this class overrides: the engine walks only the
  // components that have a tick to run. Claims both unless the class says otherwise (see tickHooksOf).
  static constexpr unsigned kTickUpdate = 1, kTickLate = 2;
  virtual unsigned tickHooks() const { return kTickUpdate | kTickLate; }

 protected:
  // Only for the assignments of derived classes (reuse): the field values, never the engine's bookkeeping.
  Component& operator=(const Component& o) {
    enabled_ = o.enabled_;
    return *this;
  }

 private:
  friend class Engine;
  friend class GameObject;
  friend class ClassIndex;
  friend class Scheduler;
  GameObject* owner_ = nullptr;
  // The tasks started and not yet over, oldest first (kept by the scheduler).
  TaskRecord* firstTask_ = nullptr;
  TaskRecord* lastTask_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;      // onCreate ran
  bool started_ = false;      // onStart ran
  bool enableState_ = false;  // onEnable ran more recently than onDisable
  bool live_ = false;         // registered with the engine's frame phases (not a template)
  // The engine's list of the live components of this exact class (see ClassIndex).
  Component* prevOfClass_ = nullptr;
  Component* nextOfClass_ = nullptr;
  int class_ = -1;
};

class GameObject : public Object {
 public:
  GameObject(Engine& e, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date by setActive and setParent: every frame phase asks it of every component.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  // Template objects (prefabs) are never part of a scene; they only serve as originals for instantiate.
  bool isTemplate() const { return template_; }
  bool survivesSceneLoad() const;

  GameObject* parent() const { return parent_; }
  GameObject* root();
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  GameObject* child(int i) const { return children_.at(size_t(i)); }
  // Room for this many children, for an object that takes copies as children all through play.
  void reserveChildren(int n) { children_.reserve(size_t(std::max(n, 0))); }
  // Re-parents; with worldPositionStays the world position is kept, otherwise the local values are kept.
  void setParent(GameObject* p, bool worldPositionStays = false);
  // Direct child by name, or a path "a/b/c" of children.
  GameObject* find(std::string_view path) const;
  // Any descendant with this name, depth first (inactive ones included).
  GameObject* findDeep(std::string_view name) const;
  bool isDescendantOf(const GameObject* o) const;

  // Transform. Rotation is Euler degrees; world values are derived through the parents.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p) {
    localPos_ = p;
    touch();
  }
  Vec3 localEuler() const { return localEuler_; }
  void setLocalEuler(Vec3 e) {
    localEuler_ = e;
    touch();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
  }
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 euler() const;  // world Euler angles: sum through the parents (exact for z-only rotation)
  void setEuler(Vec3 world);
  Vec3 lossyScale() const;
  Mat4 localMatrix() const { return Mat4::trs(localPos_, localEuler_, localScale_); }
  Mat4 worldMatrix() const;
  // Bumped whenever this object's or an ancestor's transform changes (physics uses it to spot moves by code).
  unsigned long long transformVersion() const;

  // Components.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = detail::makeInPlace<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = classes_->cast<T>(*c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = classes_->cast<T>(*c)) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth first; inactive objects are skipped unless asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !template_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (!ch->isDestroying())
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // Whether pred(T&) holds for a component of this object or a descendant, in getComponentsInChildren order,
  // without building the list.
  template <class T, class F>
  bool anyComponentInChildren(F&& pred, bool includeInactive = false) const {
    if (isDestroying()) return false;
    if (!includeInactive && !activeInHierarchy() && !template_) return false;
    for (auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = classes_->cast<T>(*c); t && pred(*t)) return true;
    for (auto* ch : children_)
      if (ch->anyComponentInChildren<T>(pred, includeInactive)) return true;
    return false;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Component;
  friend class ClassIndex;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (isDestroying()) return;
    if (!includeInactive && !activeInHierarchy() && !template_) return;
    for (auto& c : components_)
      if (!c->isDestroying())
        if (auto* t = classes_->cast<T>(*c)) out.push_back(t);
    for (auto* ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }
  void attach(std::shared_ptr<Component> c);
  void touch();
  // Recomputes the cached flag from the own flag and the parent's, and carries a change down the subtree.
  void refreshActive();

  Engine* engine_;
  ClassIndex* classes_;  // the engine's, for the casts of getComponent
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // own flag and every ancestor's
  bool template_ = false;
  bool dontDestroyOnLoad_ = false;
  // On the root of a copy of a template: that template. Its removed copies may be parked for reuse.
  const GameObject* origin_ = nullptr;
  GameObject* nextParked_ = nullptr;  // on a parked root: the next one of the same shape
  // Rises with every entry into the engine's object list, so it orders the scene's objects as that list does.
  unsigned long long serial_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Vec3 localPos_{0, 0, 0};
  Vec3 localEuler_{0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  unsigned long long version_ = 1;
  mutable unsigned long long cachedVersion_ = 0;
  mutable Mat4 cachedWorld_;
};

// For tickHooks(): &T::update names Component::update exactly when no class from T up overrides it. A subclass
// of T that did not declare its own hooks (its dynamic type is not T) claims both, to be safe.
template <class T, class U, class V>
unsigned tickHooksOf(const Component& self, void (U::*)(), void (V::*)()) {
  if (typeid(self) != typeid(T)) return Component::kTickUpdate | Component::kTickLate;
  return (std::is_same_v<U, Component> ? 0u : Component::kTickUpdate) |
         (std::is_same_v<V, Component> ? 0u : Component::kTickLate);
}

// The copy made by instantiate, owned so that the engine may park it when it is removed.
template <class T>
std::shared_ptr<Component> cloneAs(const T& self) {
  (void)ClassIndex::Listed<T>::listed;
  return detail::ownParkable(new T(self));
}
// A removed copy of class T can become a fresh copy of `src` by assignment only if it is exactly a T (a subclass
// that does not declare its own would be assigned in part) and T's assignment exists.
template <class T>
bool recyclableAs(const Component& self) {
  if constexpr (std::is_copy_assignable_v<T>) return typeid(self) == typeid(T);
  else return false;
}
template <class T>
void assignAs(Component& self, const Component& src) {
  if constexpr (std::is_copy_assignable_v<T>) static_cast<T&>(self) = static_cast<const T&>(src);
}

template <class T>
T* ClassIndex::cast(Component& c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return &c;
  } else {
    if (c.class_ < 0) return dynamic_cast<T*>(&c);  // not registered with this engine
    const int q = query<T>();
    if (const Cast* k = findCast(q, c.class_))
      return k->offset == kNoCast ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + k->offset);
    // The dynamic type decides the answer, and the class stands for exactly one dynamic type.
    int offset = castFromRecords(q, typeid(T), c.class_);
    T* t = nullptr;
    if (offset == kAskCast) {
      t = dynamic_cast<T*>(&c);
      offset = t ? int(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c)) : kNoCast;
    } else if (offset != kNoCast) {
      t = reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset);
    }
    addCast(q, c.class_, offset);
    return t;
  }
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return owner_->getComponentInChildren<T>(includeInactive);
}

// Original -> copy, built by instantiate, used by Component::remapRefs.
class CloneMap {
 public:
  template <class T>
  void fix(Ref<T>& r) const {
    T* p = r.get();
    if (!p) return;
    if (Object* o = lookup(static_cast<const Object*>(p))) {
      if (T* t = dynamic_cast<T*>(o)) r.reset(t);
    }
  }
  template <class T>
  void fix(T*& p) const {
    if (!p) return;
    if (Object* o = lookup(static_cast<const Object*>(p)))
      if (T* t = dynamic_cast<T*>(o)) p = t;
  }
  void add(const Object* from, Object* to) {
    pairs_.push_back({from, to});
    if (indexed_) insert(pairs_.size() - 1);
  }
  void clear() {
    pairs_.clear();
    indexed_ = false;
  }
  // Room for trees of this many objects and components, so that copying one later allocates nothing.
  void reserve(size_t pairs) {
    pairs_.reserve(pairs);
    size_t size = 64;
    while (size < 4 * pairs) size *= 2;
    table_.reserve(size);
  }
  Object* lookup(const Object* from) const {
    if (pairs_.size() <= kScanned) {
      for (auto& p : pairs_)
        if (p.first == from) return p.second;
      return nullptr;
    }
    // A big tree (a menu with every planet of the map) fixes hundreds of references: hashed, not scanned.
    if (!indexed_) index();
    for (size_t i = slot(from);; i = (i + 1) & mask_) {
      const int e = table_[i];
      if (e == 0) return nullptr;
      if (pairs_[size_t(e - 1)].first == from) return pairs_[size_t(e - 1)].second;
    }
  }
 private:
  static constexpr size_t kScanned = 16;
  size_t slot(const Object* p) const {
    return size_t((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9e3779b97f4a7c15ull) & mask_;
  }
  // The first pair of each original is the one found, as the scan finds it.
  void insert(size_t pair) const {
    size_t i = slot(pairs_[pair].first);
    for (; table_[i] != 0; i = (i + 1) & mask_)
      if (pairs_[size_t(table_[i] - 1)].first == pairs_[pair].first) return;
    table_[i] = int(pair + 1);
    if (2 * ++used_ > mask_ + 1) index();  // more than half full: a bigger table
  }
  void index() const {
    size_t size = 64;
    while (size < 2 * pairs_.size()) size *= 2;
    size *= 2;
    // The table keeps its room: filling the part in use is all a later tree of this size costs.
    if (table_.size() < size) table_.resize(size);
    std::fill(table_.begin(), table_.begin() + long(size), 0);
    mask_ = size - 1;
    used_ = 0;
    indexed_ = true;
    for (size_t k = 0; k < pairs_.size(); ++k) insert(k);
  }
  std::vector<std::pair<const Object*, Object*>> pairs_;
  // Index + 1 into pairs_ (0: a free slot), open addressing over the first mask_ + 1 slots; valid while indexed_.
  mutable std::vector<int> table_;
  mutable size_t mask_ = 0, used_ = 0;
  mutable bool indexed_ = false;
};

}  // namespace eng
