/*
 * Keeps the object tree and what follows from it: active flags, world transforms and component
 * ownership. Moving, turning or reparenting an object raises the version of its whole subtree, and
 * worldMatrix rebuilds lazily once its cached version differs. Active flags are instead pushed
 * down at once by refreshActive. Scene objects report activation, parenting and new components to
 * the Engine; templates report only new components, for its class index.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

void detail::reserveOwners(std::size_t n) {
  // The same control block as Parker::own makes: a pointer beside an empty deleter and the pool's allocator.
  struct Spare {
    void operator()(int*) const noexcept {}
  };
  std::vector<std::shared_ptr<int>> held;
  held.reserve(n);
  // All n are held until the return: released one by one, the same block could serve every round,
  // leaving fewer than n ready.
  for (std::size_t i = 0; i < n; ++i) held.push_back(std::shared_ptr<int>(nullptr, Spare{}, pool::Allocator<int>{}));
}

// ---- Component ----

Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (live_) owner_->engine().onComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !isDestroying() && owner_ && owner_->activeInHierarchy();
}

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the mangled name if demangling fails. The text is copied before d, which
  // __cxa_demangle allocated with malloc, is freed; free accepts null.
  std::string out = status == 0 && d ? d : mangled;
  std::free(d);
  return out;
}

TaskHandle Component::startTask(Task task, std::string name) {
  // A refused task is logged and yields an empty handle; owner_ may be null here, hence the "?" in
  // the message.
  if (!owner_ || !live_ || !owner_->activeInHierarchy() || isDestroying()) {
    log::error("task \"" + name + "\" not started: " + typeName() + " on \"" + (owner_ ? owner_->name() : "?") +
               "\" is inactive");
    return {};
  }
  return engine().scheduler().start(this, std::move(task), std::move(name));
}

void Component::stopTask(std::string_view name) { engine().scheduler().stopOwner(this, name); }
void Component::stopTask(const TaskHandle& h) {
  TaskHandle copy = h;
  copy.stop();
}
void Component::stopAllTasks() { engine().scheduler().stopOwner(this); }

// ---- GameObject ----

GameObject::GameObject(Engine& e, std::string name) : engine_(&e), classes_(&e.classIndex()), name_(std::move(name)) {}

void GameObject::refreshActive() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the children's flags follow this one, so they hold too
  activeInHierarchy_ = now;
  for (auto* c : children_) c->refreshActive();
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  const bool was = activeInHierarchy();
  activeSelf_ = on;
  refreshActive();
  if (!template_) engine_->onActiveChanged(*this, was);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool GameObject::survivesSceneLoad() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->dontDestroyOnLoad_;
}

bool GameObject::isDescendantOf(const GameObject* a) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == a) return true;
  return false;
}

void GameObject::setParent(GameObject* p, bool worldPositionStays) {
  // Hanging an object under itself or its own descendant would close a loop, and walks such as
  // root() would never end.
  if (p == parent_ || p == this || (p && p->isDescendantOf(this))) return;
  const bool wasActive = activeInHierarchy();
  // Read while the old parent still counts; after the switch these would give the placement under
  // the new one.
  const Vec3 wp = position();
  const Vec3 we = euler();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  refreshActive();
  if (worldPositionStays) {
    setPosition(wp);
    setEuler(we);
  }
  // Needed when the world position is not kept: nothing above has then marked the subtree's cached
  // matrices stale.
  touch();
  if (!template_) {
    engine_->onReparented();
    engine_->onActiveChanged(*this, wasActive);
  }
}

GameObject* GameObject::find(std::string_view path) const {
  // Each part takes the first child of that name, active or not, without going back to try a
  // namesake: with two children "a", "a/b" looks only in the first. An empty path gives this
  // object.
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* c : cur->children_)
      if (!c->isDestroying() && c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::findDeep(std::string_view name) const {
  for (auto* c : children_) {
    // A child being destroyed hides its whole subtree. Otherwise a child's descendants are
    // searched before its next sibling.
    if (c->isDestroying()) continue;
    if (c->name_ == name) return c;
    if (auto* f = c->findDeep(name)) return f;
  }
  return nullptr;
}

void GameObject::touch() {
  ++version_;
  for (auto* c : children_) c->touch();
}

unsigned long long GameObject::transformVersion() const { return version_; }

Mat4 GameObject::worldMatrix() const {
  // touch() reaches every descendant, so an object's own version also tells of changes above it.
  if (cachedVersion_ != version_) {
    cachedWorld_ = parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
    cachedVersion_ = version_;
  }
  return cachedWorld_;
}

Vec3 GameObject::position() const { return parent_ ? worldMatrix().translation() : localPos_; }

void GameObject::setPosition(Vec3 world) {
  localPos_ = parent_ ? parent_->worldMatrix().inverseAffine().transformPoint(world) : world;
  touch();
}

Vec3 GameObject::euler() const {
  Vec3 e = localEuler_;
  for (const GameObject* o = parent_; o; o = o->parent_) e += o->localEuler_;
  return e;
}

void GameObject::setEuler(Vec3 world) {
  Vec3 pe;
  for (const GameObject* o = parent_; o; o = o->parent_) pe += o->localEuler_;
  // Angles are added along the chain, not composed: under parents summing to 75, a world angle of
  // 90 stores 15, and euler() adds up to 90 again.
  localEuler_ = world - pe;
  touch();
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* o = parent_; o; o = o->parent_) s = scaleMul(s, o->localScale_);
  return s;
}

void GameObject::attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  // Taken before c is moved into the list; the component itself stays put, so ref remains valid.
  Component& ref = *c;
  // Most objects hold one to four components: room for four at the first, instead of growing 1, 2, 4.
  if (components_.capacity() == 0) components_.reserve(4);
  components_.push_back(std::move(c));
  if (!template_) engine_->onComponentAttached(ref);
  else engine_->onTemplateComponent(ref);
}

}  // namespace eng
