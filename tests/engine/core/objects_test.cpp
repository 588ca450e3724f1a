// The object and component contract: hierarchy, activity, hooks and their order, finding, weak references,
// instantiate, deferred destroy, scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;

// Records every hook into a shared log as "<name>.<hook>".
struct Recorder : Component {
  ENG_CLONEABLE(Recorder)
  std::vector<std::string>* log = nullptr;
  std::string id;
  int value = 0;
  void put(const char* h) {
    if (log) log->push_back(id + "." + h);
  }
  void onCreate() override { put("create"); }
  void onStart() override { put("start"); }
  void update() override { put("update"); }
  void lateUpdate() override { put("late"); }
  void onEnable() override { put("enable"); }
  void onDisable() override { put("disable"); }
  void onDestroy() override { put("destroy"); }
};

struct Derived : Recorder {
  ENG_CLONEABLE(Derived)
};

Recorder* rec(GameObject* o, std::vector<std::string>& log, std::string id) {
  auto* r = o->addComponent<Recorder>();
  r->log = &log;
  r->id = std::move(id);
  return r;
}

size_t indexOf(const std::vector<std::string>& v, const std::string& s) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == s) return i;
  return size_t(-1);
}

TEST(Scene, AllCreationHooksRunBeforeAnyFirstFrameHook) {
  Engine e;
  std::vector<std::string> log;
  e.registerScene(0, "s", [&](Engine& en) {
    // Hooks of a scene must not run while it is being built.
    auto* a = en.createObject("a");
    rec(a, log, "a")->log = &log;
    EXPECT_TRUE(log.empty());
    auto* b = en.createObject("b", a);
    rec(b, log, "b");
    auto* c = en.createObject("c");
    rec(c, log, "c");
  });
  e.loadScene(0);
  EXPECT_EQ(e.sceneFrame(), 0);
  e.frame();
  EXPECT_EQ(e.sceneFrame(), 1);
  const size_t lastCreate = std::max({indexOf(log, "a.create"), indexOf(log, "b.create"), indexOf(log, "c.create")});
  const size_t firstStart = std::min({indexOf(log, "a.start"), indexOf(log, "b.start"), indexOf(log, "c.start")});
  ASSERT_NE(lastCreate, size_t(-1));
  ASSERT_NE(firstStart, size_t(-1));
  EXPECT_LT(lastCreate, firstStart);
  // enable follows each creation; the first frame already ticks.
  EXPECT_EQ(indexOf(log, "a.enable"), indexOf(log, "a.create") + 1);
  EXPECT_NE(indexOf(log, "c.update"), size_t(-1));
  EXPECT_LT(indexOf(log, "c.update"), indexOf(log, "c.late"));
}

TEST(Scene, LoadTakesEffectNextFrameAndKeepsSurvivors) {
  Engine e;
  std::vector<std::string> log;
  int builds = 0;
  e.registerScene(0, "zero", [&](Engine& en) {
    ++builds;
    rec(en.createObject("scene-object"), log, "s");
    if (builds == 1) en.dontDestroyOnLoad(en.createObject("keeper"));
  });
  e.loadScene(0);
  e.frame();
  auto* keeper = e.find("keeper");
  ASSERT_NE(keeper, nullptr);
  eng::Ref<GameObject> old = e.find("scene-object");
  e.loadScene(0);
  EXPECT_TRUE(old);  // nothing happens until the next frame starts
  log.clear();
  e.frame();
  EXPECT_FALSE(old);
  EXPECT_EQ(log.front(), "s.disable");
  EXPECT_EQ(indexOf(log, "s.destroy"), 1u);
  EXPECT_NE(e.find("scene-object"), nullptr);
  EXPECT_EQ(e.find("keeper"), keeper);
  EXPECT_EQ(e.sceneFrame(), 1);
}

TEST(Objects, ActiveInHierarchyFollowsAncestorsAndDrivesEnableHooks) {
  Engine e;
  std::vector<std::string> log;
  auto* root = e.createObject("root");
  auto* mid = e.createObject("mid", root);
  auto* leaf = e.createObject("leaf", mid);
  rec(leaf, log, "leaf");
  e.frame();
  log.clear();
  root->setActive(false);
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(log, std::vector<std::string>{"leaf.disable"});
  mid->setActive(false);
  root->setActive(true);  // leaf is still below an inactive parent
  EXPECT_EQ(log.size(), 1u);
  e.frame();
  EXPECT_EQ(indexOf(log, "leaf.update"), size_t(-1));
  mid->setActive(true);
  EXPECT_EQ(log.back(), "leaf.enable");
}

// The flag is cached: after any mix of (de)activation, re-parenting, copying and destruction it must read as
// the walk up the ancestors does, and hooks must already see the new value.
TEST(Objects, CachedActiveFlagMatchesTheAncestorWalkAfterEveryChange) {
  Engine e;
  struct Seen : Component {
    ENG_CLONEABLE(Seen)
    int wrong = 0;
    void onEnable() override { wrong += gameObject().activeInHierarchy() ? 0 : 1; }
    void onDisable() override { wrong += gameObject().activeInHierarchy() ? 1 : 0; }
  };
  auto walk = [](const GameObject* o) {
    for (; o; o = o->parent())
      if (!o->activeSelf()) return false;
    return true;
  };
  GameObject* tmpl = e.createTemplate("tmpl");
  e.createObject("tmpl-child", tmpl)->setActive(false);
  e.createObject("tmpl-grandchild", tmpl->child(0))->addComponent<Seen>();
  std::vector<GameObject*> objs;
  for (int i = 0; i < 8; ++i) {
    objs.push_back(e.createObject("o" + std::to_string(i), i ? objs[size_t(i - 1) / 2] : nullptr));
    objs.back()->addComponent<Seen>();
  }
  unsigned seed = 12345;
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  int checked = 0;
  for (int step = 0; step < 400; ++step) {
    std::vector<GameObject*> live;
    for (auto& o : e.objects())
      if (!o->isDestroying()) live.push_back(o.get());
    if (live.empty()) break;
    GameObject* a = live[next(unsigned(live.size()))];
    GameObject* b = live[next(unsigned(live.size()))];
    switch (next(6)) {
      case 0:
      case 1: a->setActive(!a->activeSelf()); break;
      case 2: a->setParent(b, next(2) == 0); break;
      case 3: a->setParent(nullptr); break;
      case 4: e.instantiate(*tmpl, a); break;
      case 5:
        if (live.size() > 6) e.destroy(a);
        if (next(4) == 0) e.frame();
        break;
    }
    for (auto& o : e.objects()) {
      if (o->isDestroying()) continue;
      ASSERT_EQ(o->activeInHierarchy(), walk(o.get())) << o->name() << " after step " << step;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  for (auto* s : e.findObjectsOfType<Seen>(true)) EXPECT_EQ(s->wrong, 0);
  EXPECT_FALSE(tmpl->child(0)->activeInHierarchy());
}

TEST(Objects, InactiveObjectGetsCreationHookWhenFirstActivated) {
  Engine e;
  std::vector<std::string> log;
  auto* o = e.createObject("o");
  o->setActive(false);
  auto* r = rec(o, log, "o");
  e.frame();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(r->created());
  o->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"o.create", "o.enable"}));
  e.frame();
  EXPECT_EQ(log[2], "o.start");
  EXPECT_EQ(log[3], "o.update");
}

// The first-frame scan is skipped in frames where nothing became due; every way of becoming due mid-frame must
// still bring the hook before the component's first tick.
TEST(Objects, ComponentMadeDueMidFrameStillGetsItsFirstFrameHook) {
  struct Driver : Component {
    ENG_CLONEABLE(Driver)
    std::function<void()> act;
    int when = 0;  // 0 update, 1 late update, 2 first-frame hook
    bool armed = false;
    void fire(int phase) {
      if (armed && phase == when && act) {
        armed = false;
        act();
      }
    }
    void onStart() override { fire(2); }
    void update() override { fire(0); }
    void lateUpdate() override { fire(1); }
  };
  enum How { Enable, Activate, Reparent, EnableFromStart };
  for (How how : {Enable, Activate, Reparent, EnableFromStart}) {
    for (int when : {0, 1}) {
      if (how == EnableFromStart && when == 1) continue;
      SCOPED_TRACE("case " + std::to_string(int(how)) + " phase " + std::to_string(when));
      Engine e;
      std::vector<std::string> log;
      GameObject* hidden = e.createObject("hidden");
      GameObject* target = e.createObject("target");
      Recorder* t = rec(target, log, "t");
      GameObject* driverObj = e.createObject("driver");
      auto* d = driverObj->addComponent<Driver>();
      d->when = how == EnableFromStart ? 2 : when;
      switch (how) {
        case Enable:
        case EnableFromStart: t->setEnabled(false); break;
        case Activate: target->setActive(false); break;
        case Reparent:
          hidden->setActive(false);
          target->setParent(hidden);
          break;
      }
      d->act = [&, how] {
        if (how == Activate) target->setActive(true);
        else if (how == Reparent) target->setParent(nullptr);
        else t->setEnabled(true);
      };
      for (int i = 0; i < 3; ++i) e.frame();  // quiet frames: nothing due
      ASSERT_FALSE(t->started());
      if (how == EnableFromStart) {
        // A first-frame hook of a component created after the target enables it, while the scan runs.
        auto* late = e.createObject("late")->addComponent<Driver>();
        late->when = 2;
        late->act = d->act;
        late->armed = true;
      } else {
        d->armed = true;
      }
      for (int i = 0; i < 3; ++i) e.frame();
      EXPECT_TRUE(t->started());
      const size_t start = indexOf(log, "t.start");
      ASSERT_NE(start, size_t(-1));
      EXPECT_EQ(indexOf(log, "t.update"), start + 1);
    }
  }
}

// The engine walks only components whose class has a tick; what counts is the class of the object, so an
// inherited tick runs, and a subclass that never declared its hooks is ticked too.
TEST(Objects, TicksReachEveryClassThatHasOneInheritedOrNot) {
  struct Counts {
    int update = 0, late = 0;
  };
  struct Ticking : Component {
    ENG_CLONEABLE(Ticking)
    Counts* n = nullptr;
    void update() override { ++n->update; }
  };
  struct Inherits : Ticking {
    ENG_CLONEABLE(Inherits)
  };
  struct LateOnly : Component {
    ENG_CLONEABLE(LateOnly)
    Counts* n = nullptr;
    void lateUpdate() override { ++n->late; }
  };
  struct Quiet : Component {
    ENG_CLONEABLE(Quiet)
    Counts* n = nullptr;
  };
  struct Undeclared : Quiet {  // no ENG_CLONEABLE of its own
    void update() override { ++n->update; }
    void lateUpdate() override { ++n->late; }
  };
  Engine e;
  Counts ticking, inherits, late, undeclared;
  GameObject* o = e.createObject("o");
  o->addComponent<Ticking>()->n = &ticking;
  o->addComponent<Inherits>()->n = &inherits;
  o->addComponent<LateOnly>()->n = &late;
  o->addComponent<Undeclared>()->n = &undeclared;
  GameObject* copy = e.instantiate(*o);
  e.frame();
  e.frame();
  EXPECT_EQ(ticking.update, 4);  // two frames, the original and its copy
  EXPECT_EQ(inherits.update, 4);
  EXPECT_EQ(late.late, 4);
  EXPECT_EQ(late.update, 0);
  EXPECT_EQ(undeclared.update, 2);  // its copy is a plain Quiet (it has no clone of its own)
  EXPECT_EQ(undeclared.late, 2);
  EXPECT_EQ(copy->getComponents<Component>().size(), 4u);
}

TEST(Objects, DisabledComponentGetsNoTicksButStillItsCreationHook) {
  Engine e;
  std::vector<std::string> log;
  auto* o = e.createObject("o");
  auto* r = o->addComponent<Recorder>();
  r->setEnabled(false);
  r->log = &log;
  r->id = "r";
  e.frame();
  e.frame();
  EXPECT_TRUE(log.empty());  // created before the log was attached, never started or ticked
  EXPECT_TRUE(r->created());
  EXPECT_FALSE(r->started());
  r->setEnabled(true);
  EXPECT_EQ(log, std::vector<std::string>{"r.enable"});
  e.frame();
  EXPECT_EQ(log[1], "r.start");
}

TEST(Finding, ByNameTagAndTypeActiveOnlyUnlessAsked) {
  Engine e;
  auto* a = e.createObject("a");
  a->setTag("Player");
  auto* b = e.createObject("b", a);
  b->addComponent<Derived>();
  auto* c = e.createObject("c");
  c->addComponent<Recorder>();
  c->setActive(false);

  EXPECT_EQ(e.find("a"), a);
  EXPECT_EQ(e.find("c"), nullptr);
  EXPECT_EQ(e.findWithTag("Player"), a);
  EXPECT_EQ(a->find("b"), b);
  // Derived types count.
  EXPECT_EQ(e.findObjectOfType<Recorder>(), b->getComponent<Recorder>());
  EXPECT_EQ(e.findObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(e.findObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_NE(a->getComponentInChildren<Recorder>(), nullptr);
  b->setActive(false);
  EXPECT_EQ(a->getComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(a->getComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(a->getComponentsInChildren<Derived>(true).size(), 1u);
}

TEST(Refs, ReadEmptyOnceTheTargetIsDestroyed) {
  Engine e;
  auto* o = e.createObject("o");
  auto* child = e.createObject("child", o);
  eng::Ref<GameObject> ro = o;
  eng::Ref<GameObject> rc = child;
  eng::Ref<Recorder> rr = child->addComponent<Recorder>();
  e.frame();
  e.destroy(o);
  EXPECT_TRUE(ro);  // removal happens at the end of the frame
  EXPECT_TRUE(o->isDestroying());
  EXPECT_EQ(e.find("o"), nullptr);  // but it is skipped by every lookup already
  e.frame();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rr);
  EXPECT_EQ(rr.get(), nullptr);
}

TEST(Destroy, DestroyedDuringAPhaseGetsNoLaterCallbacksThatFrame) {
  Engine e;
  std::vector<std::string> log;
  struct Killer : Component {
    ENG_CLONEABLE(Killer)
    GameObject* victim = nullptr;
    void update() override {
      if (victim) engine().destroy(victim);
      victim = nullptr;
    }
  };
  auto* k = e.createObject("k")->addComponent<Killer>();
  auto* v = e.createObject("v");
  rec(v, log, "v");
  e.frame();
  log.clear();
  k->victim = v;
  e.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"v.disable", "v.destroy"}));
}

// What a destroy hook attaches to a tree being removed goes with the tree (with its own hooks); what it takes out
// of the tree is still removed, and the object it was put under keeps no pointer to it. Afterwards every parent
// and child link joins objects of the scene.
TEST(Destroy, WhatAHookPutsUnderADyingTreeGoesWithItAndNoLinkDangles) {
  struct Meddler : Component {
    ENG_CLONEABLE(Meddler)
    std::function<void()> hook;
    void onDestroy() override {
      if (hook) hook();
    }
  };
  // The scene: root > child, other, live > stray. root and other are removed in that order (by destroy, or by a
  // scene load that keeps live); a hook on child (or on other) does `act` to the object it is handed.
  using Act = std::function<void(GameObject* child, GameObject* live, eng::Ref<GameObject>& made)>;
  const Act makeUnderChild = [](GameObject* c, GameObject*, eng::Ref<GameObject>& made) {
    made = c->engine().createObject("made", c);
    made->addComponent<Recorder>()->id = "made";
  };
  struct Case {
    const char* what;
    bool sceneLoad;
    bool hookOnOther;
    Act act;
    std::vector<std::string> destroyed;  // recorders whose destroy hook ran, sorted
    int liveChildren;
  };
  const Case cases[] = {
      {"a new object under the dying child", false, false, makeUnderChild, {"child", "made", "other"}, 1},
      {"a live object moved under the dying child", false, false,
       [](GameObject* c, GameObject* live, eng::Ref<GameObject>& made) {
         made = live->child(0);
         made->setParent(c);
       },
       {"child", "other", "stray"}, 0},
      {"the dying child moved under a live object", false, false,
       [](GameObject* c, GameObject* live, eng::Ref<GameObject>& made) {
         made = c;
         c->setParent(live);
       },
       {"child", "other"}, 1},
      {"a new object under a tree removed before, in the same pass", false, true, makeUnderChild,
       {"child", "made", "other"}, 1},
      {"a new object under the dying child, in a scene load", true, false, makeUnderChild,
       {"child", "made", "other"}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Engine e;
    std::vector<std::string> log;
    e.registerScene(0, "empty", [](Engine&) {});
    GameObject* root = e.createObject("root");
    GameObject* child = e.createObject("child", root);
    rec(child, log, "child");
    GameObject* other = e.createObject("other");
    rec(other, log, "other");
    GameObject* live = e.createObject("live");
    rec(e.createObject("stray", live), log, "stray");
    eng::Ref<GameObject> made;
    auto* m = (k.hookOnOther ? other : child)->addComponent<Meddler>();
    m->hook = [&] {
      k.act(child, live, made);
      if (made && made->name() == "made") made->getComponent<Recorder>()->log = &log;
    };
    e.frame();
    log.clear();
    if (k.sceneLoad) {
      e.destroy(other);  // the load removes the scene's roots first, then what was destroyed
      e.dontDestroyOnLoad(live);
      e.loadScene(0);
    } else {
      e.destroy(root);
      e.destroy(other);
    }
    e.frame();
    e.frame();
    std::vector<std::string> got;
    for (auto& l : log)
      if (auto dot = l.find(".destroy"); dot != std::string::npos) got.push_back(l.substr(0, dot));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, k.destroyed);
    EXPECT_FALSE(made) << "what the hook moved or made is removed";
    EXPECT_EQ(live->childCount(), k.liveChildren);
    // Links only between objects of the scene (compared as addresses: nothing freed is read).
    auto listed = [&e](const GameObject* p) {
      for (auto& o : e.objects())
        if (o.get() == p) return true;
      return false;
    };
    for (auto& o : e.objects()) {
      EXPECT_TRUE(!o->parent() || listed(o->parent())) << o->name() << " has a parent that is gone";
      for (auto* ch : o->children()) EXPECT_TRUE(listed(ch)) << o->name() << " has a child that is gone";
    }
  }
}

// A component that a disable or destroy hook attaches to an object of a tree being removed goes with the tree: it
// gets its own disable and destroy hooks after the tree's, and nothing keeps a pointer to it. One attached to a
// live object stays.
TEST(Destroy, AComponentAHookAttachesToADyingTreeGoesWithIt) {
  enum Target { kOwnObject, kChild, kLive };
  struct Meddler : Component {
    ENG_CLONEABLE(Meddler)
    bool inDisable = false;
    std::function<void()> attach;
    void onDisable() override {
      if (inDisable && attach) attach();
    }
    void onDestroy() override {
      if (!inDisable && attach) attach();
    }
  };
  using Log = std::vector<std::string>;
  // Logs from its first hook on, which runs as it is attached.
  struct Late : Recorder {
    ENG_CLONEABLE(Late)
    explicit Late(Log* l) {
      log = l;
      id = "late";
    }
    Late(const Late&) = default;
  };
  struct Case {
    const char* what;
    bool inDisable;
    Target target;
    Log log;
  };
  const Log lateGoes = {"late.create", "late.enable", "root.disable", "child.disable",
                        "root.destroy", "child.destroy", "late.disable", "late.destroy"};
  const Log lateGoesFromDestroy = {"root.disable", "child.disable", "late.create", "late.enable",
                                   "root.destroy", "child.destroy", "late.disable", "late.destroy"};
  const Case cases[] = {
      {"from a disable hook, to the hook's own object", true, kOwnObject, lateGoes},
      {"from a disable hook, to a child further down", true, kChild, lateGoes},
      {"from a disable hook, to a live object", true, kLive,
       {"late.create", "late.enable", "root.disable", "child.disable", "root.destroy", "child.destroy"}},
      {"from a destroy hook, to the hook's own object", false, kOwnObject, lateGoesFromDestroy},
      {"from a destroy hook, to a child further down", false, kChild, lateGoesFromDestroy},
      {"from a destroy hook, to a live object", false, kLive,
       {"root.disable", "child.disable", "late.create", "late.enable", "root.destroy", "child.destroy"}},
  };
  for (const Case& k : cases)
    for (const bool sceneLoad : {false, true}) {
      SCOPED_TRACE(std::string(k.what) + (sceneLoad ? ", in a scene load" : ", by destroy"));
      Engine e;
      e.registerScene(0, "empty", [](Engine&) {});
      Log log;
      GameObject* root = e.createObject("root");
      auto* m = root->addComponent<Meddler>();
      rec(root, log, "root");
      GameObject* child = e.createObject("child", root);
      rec(child, log, "child");
      GameObject* live = e.createObject("live");
      GameObject* target = k.target == kOwnObject ? root : k.target == kChild ? child : live;
      eng::Ref<Recorder> late;
      m->inDisable = k.inDisable;
      m->attach = [&] { late = target->addComponent<Late>(&log); };
      e.frame();
      log.clear();
      if (sceneLoad) {
        e.dontDestroyOnLoad(live);
        e.loadScene(0);
      } else {
        e.destroy(root);
      }
      e.frame();
      // A late component that stays may already start and tick, after a load.
      std::erase_if(log, [](const std::string& l) {
        return l.ends_with(".start") || l.ends_with(".update") || l.ends_with(".late");
      });
      EXPECT_EQ(log, k.log);
      EXPECT_EQ(bool(late), k.target == kLive);
      // The frames go on over every list of the engine (the sanitizer build sees any pointer left to freed memory).
      for (int i = 0; i < 3; ++i) e.frame();
      if (k.target == kLive) {
        EXPECT_EQ(live->getComponent<Recorder>(), late.get());
      }
    }
}

TEST(Destroy, DelayCountsGameTime) {
  Engine e;
  eng::Ref<GameObject> o = e.createObject("o");
  e.destroy(o.get(), 0.5f);
  int frames = 0;
  while (o && frames < 100) {
    e.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 0.5 s at 60 frames per second
  // With time frozen a delayed destroy never comes.
  eng::Ref<GameObject> p = e.createObject("p");
  e.setTimeScale(0);
  e.destroy(p.get(), 0.1f);
  for (int i = 0; i < 20; ++i) e.frame();
  EXPECT_TRUE(p);
}

TEST(Instantiate, CopiesFieldsNamesCloneAndRunsHooksInOrder) {
  Engine e;
  std::vector<std::string> log;
  e.resources().registerTemplate("prefab/Thing", [&](Engine& en, GameObject& root) {
    root.setTag("Thing");
    root.setLocalPosition({1, 2, 3});
    auto* r = root.addComponent<Recorder>();
    r->log = &log;
    r->id = "copy";
    r->value = 42;
    auto* inner = en.createObject("inner", &root);
    inner->addComponent<Derived>()->value = 7;
  });
  struct Spawner : Component {
    ENG_CLONEABLE(Spawner)
    GameObject* made = nullptr;
    std::vector<std::string>* log = nullptr;
    void update() override {
      if (made) return;
      made = engine().instantiate(*engine().resources().loadTemplate("prefab/Thing"));
      log->push_back("spawned");
    }
  };
  auto* s = e.createObject("spawner")->addComponent<Spawner>();
  s->log = &log;
  e.frame();
  ASSERT_NE(s->made, nullptr);
  EXPECT_EQ(s->made->name(), "Thing(Clone)");
  EXPECT_EQ(s->made->tag(), "Thing");
  EXPECT_EQ(s->made->localPosition(), (eng::Vec3{1, 2, 3}));
  EXPECT_EQ(s->made->getComponent<Recorder>()->value, 42);
  ASSERT_NE(s->made->find("inner"), nullptr);
  EXPECT_EQ(s->made->find("inner")->name(), "inner");
  EXPECT_EQ(s->made->find("inner")->getComponent<Derived>()->value, 7);
  // Creation hook at once (before the spawner's tick returned), first-frame hook before its first tick.
  EXPECT_EQ(log, (std::vector<std::string>{"copy.create", "copy.enable", "spawned"}));
  e.frame();
  EXPECT_EQ(log[3], "copy.start");
  EXPECT_EQ(log[4], "copy.update");
  // The template itself is never part of the scene.
  EXPECT_EQ(e.findObjectsOfType<Recorder>().size(), 2u);  // the copy's Recorder and Derived
  EXPECT_EQ(e.find("Thing"), nullptr);
}

TEST(Instantiate, ReferencesInsideTheCopyAreRemapped) {
  struct Linker : Component {
    ENG_CLONEABLE(Linker)
    eng::Ref<GameObject> target;
    eng::Ref<Linker> peer;
    GameObject* outside = nullptr;
    void remapRefs(const eng::CloneMap& m) override {
      m.fix(target);
      m.fix(peer);
      m.fix(outside);
    }
  };
  // Small trees and trees big enough for the copy's map to be looked up by hash; each copied twice, so that the
  // second copy finds the map emptied and rebuilt.
  for (int children : {1, 15, 40, 300}) {
    Engine e;
    auto* other = e.createObject("other");
    auto* orig = e.createObject("orig");
    auto* root = orig->addComponent<Linker>();
    for (int i = 0; i < children; ++i) e.createObject("c" + std::to_string(i), orig)->addComponent<Linker>();
    const int last = children - 1;
    root->target = orig->child(last);
    root->peer = orig->child(0)->getComponent<Linker>();
    root->outside = other;
    orig->child(last)->getComponent<Linker>()->peer = root;
    for (int round = 0; round < 2; ++round) {
      auto* copy = e.instantiate(*orig);
      auto* linker = copy->getComponent<Linker>();
      EXPECT_EQ(linker->target.get(), copy->child(last)) << children;
      EXPECT_EQ(linker->peer.get(), copy->child(0)->getComponent<Linker>()) << children;
      EXPECT_EQ(linker->outside, other) << children;  // not in the copied tree: left as it was
      EXPECT_EQ(copy->child(last)->getComponent<Linker>()->peer.get(), linker) << children;
      if (children >= 3) {
        EXPECT_EQ(copy->child(last / 2)->getComponent<Linker>()->peer.get(), nullptr) << children;
      }
    }
  }
}

TEST(Transform, WorldValuesGoThroughParents) {
  Engine e;
  auto* p = e.createObject("p");
  auto* c = e.createObject("c", p);
  p->setLocalPosition({10, 0, 0});
  p->setLocalEuler({0, 0, 90});
  p->setLocalScale({2, 2, 1});
  c->setLocalPosition({1, 0, 0});
  const eng::Vec3 w = c->position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  c->setPosition({0, 0, 0});
  EXPECT_NEAR(c->localPosition().x, 0, 1e-5);
  EXPECT_NEAR(c->localPosition().y, 5, 1e-5);
  const auto before = c->transformVersion();
  p->setLocalPosition({0, 0, 0});
  EXPECT_GT(c->transformVersion(), before);  // a parent's move is seen by the child
}

}  // namespace
