#include "engine/core/engine.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"
#include "engine/storage/kv_store.h"

namespace eng {
namespace {
thread_local Engine* gCurrent = nullptr;
}

Engine::Engine()
    : clock_(std::make_unique<FixedClock>()),
      calendar_(std::make_unique<SystemCalendar>()),
      resources_(*this),
      scheduler_(*this) {
  gCurrent = this;
  parked_.reserve(64);
  // Room for a busy field, so that the lists do not grow while play fills it.
  objects_.reserve(2048);
  components_.reserve(4096);
  updaters_.reserve(2048);
  lateUpdaters_.reserve(1024);
  cloneMap_.reserve(1024);
}

Engine::~Engine() {
  scheduler_.stopAll();
  // Objects go without hooks: the process (or test) is ending, nothing may run game code any more.
  freeAllParked();
  freeBuried(buried_.size());
  destroys_.clear();
  components_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  deferred_.clear();
  objects_.clear();
  templates_.clear();
  modules_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::current() { return gCurrent; }
void Engine::makeCurrent() { gCurrent = this; }

void Engine::setClock(std::unique_ptr<Clock> c) { clock_ = std::move(c); }
void Engine::setCalendar(std::unique_ptr<Calendar> c) { calendar_ = std::move(c); }
void Engine::setStore(std::unique_ptr<KeyValueStore> s) { store_ = std::move(s); }

KeyValueStore& Engine::store() {
  if (!store_) {
    // A wiring fault of the program or a test, not bad input.
    log::warn("Engine::store() called before setStore()");
    std::abort();
  }
  return *store_;
}

// ---- objects ----

GameObject* Engine::createObject(std::string name, GameObject* parent) {
  auto o = detail::makeInPlace<GameObject>(*this, std::move(name));
  GameObject* raw = o.get();
  if (parent && parent->template_) {
    o->template_ = true;
    templates_.push_back(std::move(o));
  } else {
    enterObject(*raw);
    objects_.push_back(std::move(o));
  }
  if (parent) {
    raw->parent_ = parent;
    if (parent->children_.capacity() == 0) parent->children_.reserve(4);  // as attach does for components
    parent->children_.push_back(raw);
    raw->refreshActive();
  }
  return raw;
}

GameObject* Engine::createTemplate(std::string name) {
  auto o = std::make_shared<GameObject>(*this, std::move(name));
  o->template_ = true;
  GameObject* raw = o.get();
  templates_.push_back(std::move(o));
  return raw;
}

GameObject* Engine::cloneTree(const GameObject& src, GameObject* parent, CloneMap& map,
                              std::vector<Component*>& created, bool root) {
  // As createObject, but owned so that the copy may be parked when it is removed.
  auto owned = detail::ownParkable(new GameObject(*this, {}));
  reserveName(owned->name_, src.name_, root);
  owned->name_ = src.name_;
  GameObject* o = owned.get();
  enterObject(*o);
  objects_.push_back(std::move(owned));
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->refreshActive();
  }
  o->tag_ = src.tag_;
  o->layer_ = src.layer_;
  o->activeSelf_ = src.activeSelf_;
  o->refreshActive();
  o->localPos_ = src.localPos_;
  o->localEuler_ = src.localEuler_;
  o->localScale_ = src.localScale_;
  map.add(&src, o);
  // Room up front, never less than growing one by one would have left (copies may take more in play).
  auto room = [](size_t n) {
    size_t grown = 1;
    while (grown < n) grown *= 2;
    return std::max(n + 4, grown);
  };
  if (!src.components_.empty()) o->components_.reserve(room(src.components_.size()));
  if (!src.children_.empty()) o->children_.reserve(room(src.children_.size()));
  for (auto& c : src.components_) {
    if (c->isDestroying()) continue;
    auto copy = c->clone();
    if (!copy) {
      log::error("cannot copy component " + c->typeName() + " of \"" + src.name_ + "\"");
      continue;
    }
    map.add(c.get(), copy.get());
    created.push_back(copy.get());
    o->attach(std::move(copy));
  }
  for (auto* ch : src.children_)
    if (!ch->isDestroying()) cloneTree(*ch, o, map, created, false);
  return o;
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
  if (parent && parent->template_) parent = nullptr;
  const bool outer = deferDepth_ == 0;
  const size_t mark = deferred_.size();
  ++deferDepth_;
  // Copying runs no hooks, so the map and the list of copies are not in use twice; they keep their room.
  CloneMap& map = cloneMap_;
  std::vector<Component*>& created = cloneCreated_;
  map.clear();
  created.clear();
  GameObject* root = nullptr;
  if (original.template_ && recycling_) root = reuseParked(original, parent, map, created);
  if (!root) root = cloneTree(original, parent, map, created);
  root->origin_ = original.template_ ? &original : nullptr;
  root->name_ += "(Clone)";
  for (auto* c : created) c->remapRefs(map);
  map.clear();
  created.clear();
  --deferDepth_;
  if (outer) {
    // Creation hooks of the whole copy run now, in creation order. They may instantiate again: each nesting
    // level has its own list.
    if (awakenScratch_.size() <= size_t(awakenDepth_)) awakenScratch_.resize(size_t(awakenDepth_) + 1);
    std::vector<Component*> mine;
    mine.swap(awakenScratch_[size_t(awakenDepth_)]);
    mine.assign(deferred_.begin() + long(mark), deferred_.end());
    deferred_.resize(mark);
    ++awakenDepth_;
    struct GiveBack {
      std::vector<Component*>& mine;
      Engine& e;
      ~GiveBack() {
        --e.awakenDepth_;
        mine.clear();
        mine.swap(e.awakenScratch_[size_t(e.awakenDepth_)]);
      }
    } giveBack{mine, *this};
    for (auto* c : mine)
      if (!c->isDestroying() && c->owner_->activeInHierarchy()) awaken(*c);
  }
  return root;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, GameObject* parent) {
  GameObject* o = instantiate(original, parent);
  o->setPosition(position);
  return o;
}

// ---- reuse of removed copies ----
//
// A removed copy of a template whose tree still has the template's shape (the same objects with the same
// classes of components, in the order instantiate walks them) is parked instead of freed. Parking assigns every
// component the template's fields, which lets go of what the copy held. A later instantiate of any template of
// that shape (the stages' templates differ in their fields, not in their make-up) takes the latest parked tree,
// assigns the template's fields, and registers it exactly as a new copy: creation order, creation hooks, and a
// fresh control block for every object and component, so weak references to the old copy stay empty.
// Copies instantiated below a copy are trees of their own: they are parked or freed apart from it.

void Engine::reserveName(std::string& name, const std::string& src, bool root) {
  // A name on the heap anyway gets room for the names of other templates of its shape, which a reused copy may
  // take (a root's with "(Clone)").
  const size_t need = src.size() + (root ? 7 : 0);
  if (need > 15) name.reserve(need + 16);
}

void Engine::setRecycling(bool on) {
  recycling_ = on;
  if (!on) freeAllParked();
}

std::uint64_t Engine::shapeKey(const GameObject& src) {
  // Only a hint for finding candidates (sameShape decides), so the addresses of the type records will do.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  struct Walk {
    decltype(mix)& m;
    void operator()(const GameObject& o) const {
      m(0x9e3779b97f4a7c15ull);
      for (auto& c : o.components_) {
        const Component& comp = *c;  // typeid of a plain reference: no call inside it
        if (!comp.isDestroying()) m(std::uint64_t(reinterpret_cast<std::uintptr_t>(&typeid(comp))));
      }
      for (auto* ch : o.children_)
        if (!ch->isDestroying()) (*this)(*ch);
      m(0x51ed270b27b3a3f1ull);
    }
  };
  Walk{mix}(src);
  return h;
}

Engine::ParkedList* Engine::parkedList(std::uint64_t key, bool make) {
  for (auto& l : parked_)
    if (l.key == key) return &l;
  if (!make) return nullptr;
  parked_.push_back({key});
  return &parked_.back();
}

int Engine::parkedCopies(const GameObject& tmpl) const {
  const std::uint64_t key = shapeKey(tmpl);
  for (auto& l : parked_)
    if (l.key == key) return l.count;
  return 0;
}

bool Engine::sameShape(const GameObject& o, const GameObject& src, bool parked) const {
  // Removed copies are owned by the engine's list alone; parked ones by nothing.
  const long owners = parked ? 0 : 1;
  if (!o.parkable_ || o.parked_ != parked || o.weak_from_this().use_count() != owners) return false;
  size_t i = 0;
  for (auto& sc : src.components_) {
    if (sc->isDestroying()) continue;
    if (i == o.components_.size()) return false;
    const auto& c = o.components_[i++];
    if (!c->parkable_ || c->parked_ != parked || c.use_count() != owners) return false;
    const Component &comp = *c, &srcComp = *sc;
    if (typeid(comp) != typeid(srcComp) || !c->recyclable()) return false;
  }
  if (i != o.components_.size()) return false;
  size_t j = 0;
  auto skipCopies = [&] {
    while (j < o.children_.size() && o.children_[j]->origin_) ++j;
  };
  for (auto* sch : src.children_) {
    if (sch->isDestroying()) continue;
    skipCopies();
    if (j == o.children_.size() || !sameShape(*o.children_[j++], *sch, parked)) return false;
  }
  skipCopies();
  return j == o.children_.size();
}

template <class F>
void Engine::forEachCopySlot(GameObject& o, const GameObject& src, F&& f) {
  size_t i = 0;
  for (auto& sc : src.components_)
    if (!sc->isDestroying()) f(o.components_[i++], *sc);
}

void Engine::park(GameObject& o, const GameObject& src) {
  o.parked_ = true;
  for (auto* ch : o.children_)
    if (ch->origin_) ch->parent_ = nullptr;
  std::erase_if(o.children_, [](const GameObject* ch) { return ch->origin_ != nullptr; });
  forEachCopySlot(o, src, [](std::shared_ptr<Component>& slot, const Component& sc) {
    Component* c = slot.get();
    c->assignFrom(sc);
    c->parked_ = true;
    // Keeps the pointer without owning it: the deleter runs now and spares the parked component.
    slot = std::shared_ptr<Component>(std::shared_ptr<Component>(), c);
  });
  size_t j = 0;
  for (auto* sch : src.children_)
    if (!sch->isDestroying()) park(*o.children_[j++], *sch);
}

GameObject* Engine::reuseParked(const GameObject& src, GameObject* parent, CloneMap& map,
                                std::vector<Component*>& created) {
  ParkedList* list = parkedList(shapeKey(src), false);
  if (!list || !list->head) return nullptr;
  GameObject* root = list->head;
  list->head = root->nextParked_;
  if (!list->head) list->tail = nullptr;
  --list->count;
  root->nextParked_ = nullptr;
  if (!sameShape(*root, src, true)) {
    freeParked(root);  // two shapes with the same key: rare, and this one is simply not reused
    return nullptr;
  }
  revive(*root, src, parent, true, map, created);
  return root;
}

void Engine::revive(GameObject& o, const GameObject& src, GameObject* parent, bool root, CloneMap& map,
                    std::vector<Component*>& created) {
  // What cloneTree sets, in its order.
  o.destroying_ = o.dead_ = o.parked_ = false;
  enterObject(o);
  objects_.push_back(detail::ownParkable(&o));
  o.name_ = src.name_;
  o.tag_ = src.tag_;
  o.layer_ = src.layer_;
  o.template_ = false;
  o.dontDestroyOnLoad_ = false;
  o.origin_ = nullptr;
  o.parent_ = parent;
  if (root && parent) parent->children_.push_back(&o);
  o.activeSelf_ = src.activeSelf_;
  o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->activeInHierarchy_);
  o.localPos_ = src.localPos_;
  o.localEuler_ = src.localEuler_;
  o.localScale_ = src.localScale_;
  ++o.version_;  // never a version that a cache of the old copy saw
  o.cachedVersion_ = 0;
  map.add(&src, &o);
  forEachCopySlot(o, src, [&](std::shared_ptr<Component>& slot, const Component& sc) {
    Component* c = slot.get();
    c->assignFrom(sc);
    c->destroying_ = c->dead_ = c->parked_ = false;
    c->created_ = c->started_ = c->enableState_ = c->live_ = false;
    c->owner_ = &o;
    slot = detail::ownParkable(c);
    map.add(&sc, c);
    created.push_back(c);
    onComponentAttached(*c);
  });
  size_t j = 0;
  for (auto* sch : src.children_)
    if (!sch->isDestroying()) revive(*o.children_[j++], *sch, &o, false, map, created);
}

void Engine::append(ParkedList& list, GameObject& root) {
  root.parent_ = nullptr;
  root.nextParked_ = nullptr;
  if (list.tail) list.tail->nextParked_ = &root;
  else list.head = &root;
  list.tail = &root;
  ++list.count;
}

void Engine::prepend(ParkedList& list, GameObject& root) {
  root.parent_ = nullptr;
  root.nextParked_ = list.head;
  list.head = &root;
  if (!list.tail) list.tail = &root;
  ++list.count;
}

GameObject* Engine::buildParked(const GameObject& src, bool root) {
  // A copy as cloneTree makes it, but parked at once: in no list of the engine, taking part in nothing.
  auto* o = new GameObject(*this, {});
  o->parkable_ = o->parked_ = o->destroying_ = o->dead_ = true;
  reserveName(o->name_, src.name_, root);
  o->name_ = src.name_;
  // Room for copies instantiated below this object in play, which a copy that lived once already has.
  o->children_.reserve(src.children_.size() + 4);
  bool ok = true;
  for (auto& sc : src.components_) {
    if (sc->isDestroying()) continue;
    std::shared_ptr<Component> copy = sc->recyclable() ? sc->clone() : nullptr;
    if (!copy || !copy->parkable_) {
      ok = false;  // this class is never reused; the copy goes as it came
      break;
    }
    Component* c = copy.get();
    c->owner_ = o;
    c->parked_ = c->destroying_ = c->dead_ = true;
    c->reserveAhead();
    copy.reset();  // the deleter spares it: parked
    o->components_.push_back(std::shared_ptr<Component>(std::shared_ptr<Component>(), c));
  }
  for (auto* sch : src.children_) {
    if (!ok) break;
    if (sch->isDestroying()) continue;
    GameObject* ch = buildParked(*sch, false);
    if (!ch) {
      ok = false;
      break;
    }
    ch->parent_ = o;
    o->children_.push_back(ch);
  }
  if (!ok) {
    freeParked(o);
    return nullptr;
  }
  return o;
}

void Engine::reserveCopies(const GameObject& tmpl, int n) {
  if (!recycling_ || !tmpl.template_) return;
  ParkedList& list = *parkedList(shapeKey(tmpl), true);
  n = std::min(n, kParkedPerShape);
  while (list.count < n) {
    GameObject* root = buildParked(tmpl, true);
    if (!root) return;
    append(list, *root);
  }
}

void Engine::freeParked(GameObject* o) {
  // Nothing owns a parked tree: delete it piece by piece.
  for (auto& c : o->components_) delete c.get();
  o->components_.clear();
  for (auto* ch : o->children_) freeParked(ch);
  o->children_.clear();
  delete o;
}

void Engine::freeAllParked() {
  for (auto& list : parked_) {
    while (GameObject* root = list.head) {
      list.head = root->nextParked_;
      freeParked(root);
    }
    list.tail = nullptr;
    list.count = 0;
  }
}

void Engine::markDestroying(GameObject& o) {
  o.destroying_ = true;
  for (auto& c : o.components_) c->destroying_ = true;
  for (auto* ch : o.children_) markDestroying(*ch);
}

void Engine::destroy(GameObject* o, float delay) {
  if (!o || o->template_ || o->dead_) return;
  if (delay <= 0) {
    markDestroying(*o);
    destroys_.push_back({o->weak_from_this(), -std::numeric_limits<double>::infinity()});
  } else {
    destroys_.push_back({o->weak_from_this(), time_.time + delay});
  }
}

void Engine::destroy(Component* c, float delay) {
  if (!c || !c->live_ || c->dead_) return;
  if (delay <= 0) {
    c->destroying_ = true;
    destroys_.push_back({c->weak_from_this(), -std::numeric_limits<double>::infinity()});
  } else {
    destroys_.push_back({c->weak_from_this(), time_.time + delay});
  }
}

void Engine::dontDestroyOnLoad(GameObject* o) {
  if (o && !o->template_) o->root()->dontDestroyOnLoad_ = true;
}

GameObject* Engine::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->isDestroying() && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->isDestroying() && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->isDestroying() && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::rootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->parent_ && !o->isDestroying()) out.push_back(o.get());
  return out;
}

// ---- hooks bookkeeping ----

void Engine::onComponentAttached(Component& c) {
  c.live_ = true;
  components_.push_back(&c);
  byClass_.add(c);
  const unsigned ticks = c.tickHooks();
  if (ticks & Component::kTickUpdate) updaters_.push_back(&c);
  if (ticks & Component::kTickLate) lateUpdaters_.push_back(&c);
  if (deferDepth_ > 0) {
    deferred_.push_back(&c);
  } else if (c.owner_->activeInHierarchy()) {
    awaken(c);
  }
}

void Engine::awaken(Component& c) {
  if (c.created_ || c.isDestroying()) return;
  c.created_ = true;
  startsPending_ = true;
  c.onCreate();
  if (!c.isDestroying() && c.enabled_ && !c.enableState_ && c.owner_->activeInHierarchy()) {
    c.enableState_ = true;
    c.onEnable();
  }
}

namespace {
// Components of o and of every descendant whose own flags are on, i.e. those whose activity follows o.
void collectFollowing(GameObject& o, std::vector<Component*>& out) {
  for (auto& c : o.components()) out.push_back(c.get());
  for (auto* ch : o.children())
    if (ch->activeSelf()) collectFollowing(*ch, out);
}
}  // namespace

void Engine::onActiveChanged(GameObject& o, bool wasActive) {
  const bool now = o.activeInHierarchy();
  if (now == wasActive || o.isDestroying()) return;
  if (now) startsPending_ = true;
  // Hooks may change activity again (and come back here): each nesting level keeps its own list, and the lists
  // keep their room, so showing or hiding an object allocates nothing once they have grown.
  if (activeScratch_.size() <= size_t(activeDepth_)) activeScratch_.resize(size_t(activeDepth_) + 1);
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(++d) {}
    ~Level() { --depth; }
  } level(activeDepth_);
  auto& scratch = activeScratch_[size_t(activeDepth_ - 1)];
  scratch.comps.clear();
  collectFollowing(o, scratch.comps);
  scratch.refs.resize(scratch.comps.size());
  for (size_t i = 0; i < scratch.comps.size(); ++i) scratch.refs[i].reset(scratch.comps[i]);
  // By value: a nested call may grow activeScratch_ and move the lists.
  std::vector<Ref<Component>> refs;
  refs.swap(scratch.refs);
  struct GiveBack {
    std::vector<Ref<Component>>& refs;
    Engine& e;
    size_t level;
    ~GiveBack() {
      for (auto& r : refs) r.reset();
      refs.swap(e.activeScratch_[level].refs);
    }
  } giveBack{refs, *this, size_t(activeDepth_ - 1)};
  if (now) {
    for (auto& r : refs) {
      Component* c = r.get();
      if (!c || c->isDestroying() || !c->owner_->activeInHierarchy()) continue;
      if (!c->created_) {
        if (deferDepth_ > 0) {
          if (std::find(deferred_.begin(), deferred_.end(), c) == deferred_.end()) deferred_.push_back(c);
        } else {
          awaken(*c);
        }
      } else if (c->enabled_ && !c->enableState_) {
        c->enableState_ = true;
        c->onEnable();
      }
    }
  } else {
    // Tasks of a deactivated object stop for good. Objects below it that were inactive already have none (an
    // inactive object cannot start one), so the components listed here tell whether there are any.
    if (std::any_of(scratch.comps.begin(), scratch.comps.end(), [](const Component* c) { return c->firstTask_; }))
      scheduler_.stopObjectTree(o);
    for (auto& r : refs) {
      Component* c = r.get();
      if (!c || !c->enableState_) continue;
      c->enableState_ = false;
      c->onDisable();
    }
  }
}

void Engine::onComponentEnabledChanged(Component& c) {
  if (c.enabled_) startsPending_ = true;
  if (!c.created_ || c.isDestroying() || !c.owner_->activeInHierarchy()) return;
  if (c.enabled_ && !c.enableState_) {
    c.enableState_ = true;
    c.onEnable();
  } else if (!c.enabled_ && c.enableState_) {
    c.enableState_ = false;
    c.onDisable();
  }
}

void Engine::runDeferredCreation() {
  if (deferred_.empty()) return;
  // Plain pointers are safe here: nothing frees a component before the frame's deferred destruction, and one a
  // hook removes meanwhile reads as destroying. The two lists trade places and keep their room.
  creating_.swap(deferred_);
  for (Component* c : creating_)
    if (!c->isDestroying() && c->owner_->activeInHierarchy()) awaken(*c);
  creating_.clear();
}

void Engine::runStarts() {
  // Only a creation, an enable or an activation makes a component due; a hook below that causes one sets the
  // flag again, for the next frame's scan (as the snapshot size always left it).
  if (!startsPending_) return;
  startsPending_ = false;
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->dead_ || c->started_ || !c->created_ || !c->enabled_ || c->isDestroying()) continue;
    if (!c->owner_->activeInHierarchy()) continue;
    c->started_ = true;
    c->onStart();
  }
}

// ---- destruction ----

void Engine::destroyComponentNow(Component& c) {
  if (c.dead_) return;
  c.destroying_ = true;
  scheduler_.stopOwner(&c);
  if (c.enableState_) {
    c.enableState_ = false;
    c.onDisable();
  }
  const unsigned long long entered = serials_, moved = reparents_;
  if (c.created_) c.onDestroy();
  if (serials_ != entered || reparents_ != moved) linksChanged_ = true;
  scheduler_.stopOwner(&c);  // in case a hook started one
  c.dead_ = true;
  needsCompact_ = true;
}

void Engine::destroyNow(GameObject& o) {
  if (o.dead_) return;
  // One walk marks the tree as being destroyed and lists it, parents before children, and its components in that
  // order. Hooks below only queue destruction, so the lists are not in use twice; they keep their room.
  std::vector<GameObject*> tree, stack;
  std::vector<Component*> comps;
  tree.swap(treeScratch_);
  stack.swap(stackScratch_);
  comps.swap(compsScratch_);
  struct GiveBack {
    std::vector<GameObject*>& tree;
    std::vector<GameObject*>& stack;
    std::vector<Component*>& comps;
    Engine& e;
    ~GiveBack() {
      tree.clear();
      comps.clear();
      tree.swap(e.treeScratch_);
      stack.swap(e.stackScratch_);
      comps.swap(e.compsScratch_);
    }
  } giveBack{tree, stack, comps, *this};
  tree.clear();
  comps.clear();
  stack.assign(1, &o);
  // A scene load removes dozens of trees, most without a task: the scheduler is asked only for a tree that has one.
  bool tasks = false;
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroying_ = true;
    tree.push_back(g);
    for (auto& c : g->components_) {
      c->destroying_ = true;
      tasks |= c->firstTask_ != nullptr;
      comps.push_back(c.get());
    }
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
  }
  // What the stops and hooks below add (components, objects) or move is seen by these counts.
  const size_t attached = components_.size();
  const unsigned long long entered = serials_, moved = reparents_;
  if (tasks) scheduler_.stopObjectTree(o, comps);
  for (Component* c : comps)
    if (c->enableState_) {
      c->enableState_ = false;
      c->onDisable();
    }
  for (Component* c : comps)
    if (c->created_ && !c->dead_) c->onDestroy();
  if (components_.size() != attached) {
    // A hook attached components to objects of the tree: they go with it, hooks and all, after the tree's own
    // (and may attach more).
    for (size_t i = 0; i < tree.size(); ++i) {
      GameObject* g = tree[i];
      for (size_t k = 0; k < g->components_.size(); ++k) {
        Component* c = g->components_[k].get();
        if (c->destroying_) continue;
        c->destroying_ = true;
        scheduler_.stopOwner(c);
        if (c->enableState_) {
          c->enableState_ = false;
          c->onDisable();
        }
        if (c->created_ && !c->dead_) c->onDestroy();
        scheduler_.stopOwner(c);
      }
    }
  }
  if (serials_ != entered || reparents_ != moved) {
    linksChanged_ = true;  // compact() sees to what a hook put into the tree or took out of it
    scheduler_.stopObjectTree(o);
  }
  for (Component* c : comps) c->dead_ = true;
  for (GameObject* g : tree) {
    if (components_.size() != attached)
      for (auto& c : g->components_) c->dead_ = true;
    g->dead_ = true;
  }
  if (o.parent_ && !o.parent_->dead_) std::erase(o.parent_->children_, &o);
  needsCompact_ = true;
}

void Engine::processDestroys(bool all) {
  // The due list keeps its room between frames (a hook cannot come back here, but a nested call would simply
  // start with an empty list).
  std::vector<std::shared_ptr<Object>> due;
  due.swap(dueScratch_);
  for (int guard = 0; guard < 64; ++guard) {
    due.clear();
    // Entries not yet due move up in place: destroys_ keeps its room too.
    size_t kept = 0;
    for (size_t i = 0; i < destroys_.size(); ++i) {
      auto t = destroys_[i].target.lock();
      if (!t) continue;
      if (all || destroys_[i].at <= time_.time) due.push_back(std::move(t));
      else if (kept++ != i) destroys_[kept - 1] = std::move(destroys_[i]);
    }
    destroys_.resize(kept);
    if (due.empty()) break;
    for (auto& t : due) {
      if (auto* g = dynamic_cast<GameObject*>(t.get())) {
        destroyNow(*g);
      } else if (auto* c = dynamic_cast<Component*>(t.get())) {
        destroyComponentNow(*c);
      }
    }
  }
  due.clear();
  due.swap(dueScratch_);
  compact();
}

void Engine::mendLinks() {
  // Destroy hooks created objects or moved them since the trees they touched were taken apart. What sits under a
  // removed object goes with it, hooks and all (which may do the same again); a removed object that a hook moved
  // under a live one is let go by it. Either way no pointer is left to memory about to be freed.
  bool any = false;
  for (int guard = 0; linksChanged_ && guard < 64; ++guard) {
    linksChanged_ = false;
    any = true;
    std::vector<GameObject*> orphans;
    for (auto& o : objects_)
      if (!o->dead_ && o->parent_ && o->parent_->dead_) orphans.push_back(o.get());
    for (GameObject* o : orphans) destroyNow(*o);
  }
  if (!any) return;
  for (auto& o : objects_)
    if (o->dead_ && o->parent_ && !o->parent_->dead_) std::erase(o->parent_->children_, o.get());
}

void Engine::compact() {
  if (!needsCompact_) return;
  if (linksChanged_) mendLinks();
  needsCompact_ = false;
  std::erase_if(components_, [this](Component* c) {
    if (!c->dead_) return false;
    byClass_.remove(*c);
    return true;
  });
  std::erase_if(updaters_, [](Component* c) { return c->dead_; });
  std::erase_if(lateUpdaters_, [](Component* c) { return c->dead_; });
  std::erase_if(deferred_, [](Component* c) { return c->dead_; });
  if (recycling_) {
    for (auto& o : objects_) {
      GameObject& g = *o;
      if (!g.dead_ || !g.origin_ || g.parked_) continue;
      const GameObject& src = *g.origin_;
      if (!sameShape(g, src, false)) continue;
      ParkedList& list = *parkedList(shapeKey(src), true);
      if (list.count >= kParkedPerShape) continue;
      park(g, src);
      // Latest first: a tree that lived has the room its lists grew to, one made ahead does not yet.
      prepend(list, g);
    }
  }
  for (auto& o : objects_) {
    if (o->parked_) continue;  // its tree stays as it is
    if (o->dead_) {
      o->children_.clear();
      o->parent_ = nullptr;
      continue;
    }
    std::erase_if(o->components_, [](const std::shared_ptr<Component>& c) { return c->dead_; });
  }
  // Releasing the shared_ptrs frees the memory, in creation order (or buries it, in a scene load); weak references
  // read empty from here on.
  for (auto& o : objects_)
    if (o->dead_) {
      if (burying_ && !o->parked_) bury(o);
      o.reset();
    }
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return !o; });
}

void Engine::bury(std::shared_ptr<GameObject>& o) {
  // Only what the engine's pointer alone owns, through a control block that spares a buried object (everything
  // the engine made): the rest goes at once. The components go first, as the object's destructor would let them go.
  for (auto& c : o->components_)
    if ((c->parkable_ || c->inPlace_) && c.use_count() == 1 && c->mayFreeLater()) {
      c->buried_ = true;
      buried_.push_back(c.get());
    }
  o->components_.clear();
  if ((o->parkable_ || o->inPlace_) && o.use_count() == 1) {
    o->buried_ = true;
    buried_.push_back(o.get());
  }
}

void Engine::freeBuried(size_t n) {
  // In the order buried: an object's components before the object.
  const size_t end = std::min(buried_.size(), buriedFreed_ + n);
  while (buriedFreed_ < end) {
    Object* o = buried_[buriedFreed_++];
    if (o->inPlace_) detail::destroyInPlace(o);
    else delete o;
  }
  if (buriedFreed_ == buried_.size()) {
    buried_.clear();  // keeps its room for the next load
    buriedFreed_ = 0;
  }
}

// ---- scenes ----

void Engine::registerScene(int buildIndex, std::string name, SceneBuilder build) {
  scenes_[buildIndex] = {std::move(name), std::move(build)};
}

void Engine::loadScene(int buildIndex) {
  if (scenes_.find(buildIndex) == scenes_.end()) {
    log::warn("scene " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  pendingScene_ = buildIndex;
}

const std::string& Engine::sceneName() const {
  static const std::string none;
  auto it = scenes_.find(sceneIndex_);
  return it == scenes_.end() ? none : it->second.name;
}

void Engine::doLoadScene() {
  const int index = pendingScene_;
  pendingScene_ = -1;
  unloading_ = true;
  for (auto& m : modules_) m->beforeSceneLoad(*this);
  for (auto* root : rootObjects())
    if (!root->survivesSceneLoad()) destroyNow(*root);
  burying_ = recycling_;
  processDestroys(false);
  compact();
  burying_ = false;
  unloading_ = false;
  sceneIndex_ = index;
  sceneFrame_ = 0;
  ++deferDepth_;
  scenes_[index].build(*this);
  --deferDepth_;
}

// ---- the frame ----

void Engine::frame() {
  makeCurrent();
  // 1. time, pending scene load, pointer state
  clock_->onFrame();
  ++time_.frameCount;
  time_.unscaledDeltaTime = float(kFrameStep);
  time_.deltaTime = float(kFrameStep) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtimeSinceStartup = clock_->now();
  if (pendingScene_ >= 0) doLoadScene();
  ++sceneFrame_;
  input_.beginFrame(pointerSource_ ? pointerSource_->sample(time_.frameCount) : PointerSample{});

  // 2. creation hooks, then first-frame hooks
  runDeferredCreation();
  runStarts();

  // 3. physics, 4. picking
  for (auto& m : modules_) m->physicsPhase(*this);
  for (auto& m : modules_) m->pickPhase(*this);

  // 5. frame ticks (a snapshot: components added during the pass tick from the next frame)
  size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->enabled_ && !c->isDestroying() && c->owner_->activeInHierarchy()) c->update();
  }
  // 6. tasks
  scheduler_.tick();
  // 7. late frame ticks
  n = lateUpdaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = lateUpdaters_[i];
    if (c->started_ && c->enabled_ && !c->isDestroying() && c->owner_->activeInHierarchy()) c->lateUpdate();
  }
  // 8. end-of-frame tasks, deferred destruction
  scheduler_.endOfFrame();
  // What the first frame of a loaded scene removes (duplicates of surviving singletons, placeholders the game
  // replaces) is freed over the next frames as the old scene is.
  burying_ = recycling_ && sceneFrame_ == 1;
  processDestroys(false);
  burying_ = false;
  if (buriedFreed_ < buried_.size() && sceneFrame_ > 1) freeBuried(kFreedPerFrame);

  // 9. render, audio
  for (auto& m : modules_) m->renderPhase(*this);
  for (auto& m : modules_) m->audioPhase(*this);
}

void Engine::appPause(bool paused) {
  makeCurrent();
  std::vector<Ref<Component>> refs(components_.begin(), components_.end());
  for (auto& r : refs)
    if (Component* c = r.get(); c && c->created_ && !c->isDestroying() && c->owner_->activeInHierarchy())
      c->onAppPause(paused);
  for (auto& m : modules_) m->appPause(*this, paused);
}

void Engine::appQuit() {
  makeCurrent();
  std::vector<Ref<Component>> refs(components_.begin(), components_.end());
  for (auto& r : refs)
    if (Component* c = r.get(); c && c->created_ && !c->isDestroying() && c->owner_->activeInHierarchy())
      c->onAppQuit();
}

}  // namespace eng
