// Reuse of removed copies of templates: a reused tree is a fresh copy in every way the game can see (fields,
// names, references inside it, hooks and their order), and nothing aimed at the old copy (weak
// references, a delayed destroy, a task) reaches the one that took its memory. Trees whose shape changed are
// freed, not reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;
using eng::Ref;

struct Part : Component {
  ENG_CLONEABLE(Part)
  std::vector<std::string>* log = nullptr;
  std::string label = "part";
  std::vector<int> values;
  Ref<GameObject> link;  // points into the template; remapped to the copy
  int ticks = 0;
  void remapRefs(const eng::CloneMap& m) override { m.fix(link); }
  void put(const char* h) {
    if (log) log->push_back(gameObject().name() + "." + label + "." + h);
  }
  void onCreate() override { put("create"); }
  void onStart() override { put("start"); }
  void update() override { ++ticks; }
  void onEnable() override { put("enable"); }
  void onDisable() override { put("disable"); }
  void onDestroy() override { put("destroy"); }
  eng::Task counting(int* runs) {
    for (;;) {
      co_await eng::NextFrame{};
      ++*runs;
    }
  }
};

struct Other : Component {
  ENG_CLONEABLE(Other)
  int n = 0;
};

// A root with two parts and a child with one; the root's part links to the child.
GameObject* makeTemplate(Engine& e, std::vector<std::string>* log, const char* name = "T") {
  GameObject* t = e.createTemplate(name);
  GameObject* child = e.createObject("kid", t);
  auto* a = t->addComponent<Part>();
  a->log = log;
  a->label = "a";
  a->values = {1, 2, 3};
  a->link = child;
  auto* b = t->addComponent<Part>();
  b->log = log;
  b->label = "b";
  auto* c = child->addComponent<Part>();
  c->log = log;
  c->label = "c";
  return t;
}

struct Recycling : ::testing::Test {
  Engine e;
  std::vector<std::string> log;
  GameObject* tmpl = nullptr;
  void SetUp() override {
    e.setRecycling(true);  // also in the sanitizer build, where it is off by default
    tmpl = makeTemplate(e, &log);
  }
  // Copies, removes at the end of the frame, and runs one more frame so the tree is parked.
  GameObject* spawnAndRemove() {
    GameObject* o = e.instantiate(*tmpl);
    e.frame();
    e.destroy(o);
    e.frame();
    return o;
  }
};

TEST_F(Recycling, AReusedTreeIsAFreshCopyWithHooksInTheSameOrderAsANewOne) {
  // The same script with and without reuse must log the same hooks and leave the same fields.
  auto script = [](bool recycle) {
    Engine en;
    en.setRecycling(recycle);
    std::vector<std::string> lg;
    GameObject* t = makeTemplate(en, &lg);
    GameObject* first = en.instantiate(*t);
    first->getComponent<Part>()->values.push_back(99);  // changed in play, must not carry over
    first->getComponent<Part>()->label = "changed";
    first->find("kid")->setActive(false);
    first->setName("renamed");
    first->setLocalPosition({5, 5, 5});
    en.frame();
    en.destroy(first);
    en.frame();
    lg.push_back("--");
    GameObject* second = en.instantiate(*t);
    en.frame();
    auto* a = second->getComponent<Part>();
    struct Out {
      std::vector<std::string> log;
      std::string name, label;
      std::vector<int> values;
      bool linked, kidActive;
      eng::Vec3 pos;
      int parked;
      bool reused;
    };
    return Out{lg,
               second->name(),
               a->label,
               a->values,
               a->link.get() == second->find("kid"),
               second->find("kid")->activeSelf(),
               second->localPosition(),
               en.parkedCopies(*t),
               second == first};
  };
  const auto fresh = script(false);
  const auto reused = script(true);
  EXPECT_FALSE(fresh.reused);
  EXPECT_TRUE(reused.reused);  // the memory of the removed copy served the new one
  EXPECT_EQ(reused.log, fresh.log);
  EXPECT_EQ(reused.name, "T(Clone)");
  EXPECT_EQ(reused.label, "a");
  EXPECT_EQ(reused.values, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(reused.linked);
  EXPECT_TRUE(reused.kidActive);
  EXPECT_EQ(reused.pos.x, 0.f);
  EXPECT_EQ(reused.parked, 0);
}

TEST_F(Recycling, OldReferencesAndAQueuedDestroyNeverReachTheCopyThatReusesTheMemory) {
  GameObject* first = e.instantiate(*tmpl);
  e.frame();
  Ref<GameObject> oldRoot = first;
  Ref<Part> oldPart = first->getComponent<Part>();
  Ref<GameObject> oldKid = first->find("kid");
  e.destroy(first, 0.5f);  // still queued when the copy goes
  e.destroy(first);
  e.frame();
  ASSERT_EQ(e.parkedCopies(*tmpl), 1);
  GameObject* second = e.instantiate(*tmpl);
  ASSERT_EQ(second, first);
  EXPECT_FALSE(oldRoot);
  EXPECT_FALSE(oldPart);
  EXPECT_FALSE(oldKid);
  Ref<GameObject> now = second;
  EXPECT_EQ(now.get(), second);
  for (int i = 0; i < 60; ++i) e.frame();  // well past the old copy's delayed destroy
  EXPECT_EQ(now.get(), second);
  EXPECT_FALSE(second->isDestroying());
  EXPECT_GT(second->getComponent<Part>()->ticks, 50);
}

TEST_F(Recycling, ATaskOfTheOldCopyNeverRunsOnTheNewOne) {
  GameObject* first = e.instantiate(*tmpl);
  e.frame();
  int runs = 0;
  auto* part = first->getComponent<Part>();
  eng::TaskHandle h = part->startTask(part->counting(&runs), "count");
  e.frame();
  e.frame();
  const int before = runs;
  EXPECT_GT(before, 0);
  e.destroy(first);
  e.frame();
  GameObject* second = e.instantiate(*tmpl);
  ASSERT_EQ(second, first);
  for (int i = 0; i < 5; ++i) e.frame();
  EXPECT_EQ(runs, before);
  EXPECT_TRUE(h.done());
  // The new copy's own tasks run, and stopping them by name touches nothing else.
  int mine = 0;
  auto* p2 = second->getComponent<Part>();
  p2->startTask(p2->counting(&mine), "count");
  e.frame();
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(runs, before);
}

TEST_F(Recycling, ACopyWhoseShapeChangedInPlayIsFreedNotReused) {
  struct Case {
    const char* what;
    void (*change)(Engine&, GameObject&);
  };
  const Case cases[] = {
      {"component added", [](Engine&, GameObject& o) { o.addComponent<Other>(); }},
      {"component removed", [](Engine& en, GameObject& o) { en.destroy(o.getComponents<Part>()[1]); }},
      {"child removed", [](Engine& en, GameObject& o) { en.destroy(o.find("kid")); }},
      {"child added", [](Engine& en, GameObject& o) { en.createObject("extra", &o); }},
      {"child moved out", [](Engine&, GameObject& o) { o.find("kid")->setParent(nullptr); }},
      {"child moved in", [](Engine& en, GameObject& o) { en.createObject("stray")->setParent(&o); }},
      {"component added to a child", [](Engine&, GameObject& o) { o.find("kid")->addComponent<Other>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine en;
    en.setRecycling(true);
    GameObject* t = makeTemplate(en, nullptr);
    GameObject* o = en.instantiate(*t);
    en.frame();
    c.change(en, *o);
    en.frame();
    Ref<GameObject> kept = o->find("kid");  // a child moved out lives on
    en.destroy(o);
    en.frame();
    EXPECT_EQ(en.parkedCopies(*t), 0);
    GameObject* next = en.instantiate(*t);
    EXPECT_EQ(next->components().size(), 2u);
    ASSERT_EQ(next->childCount(), 1);
    EXPECT_EQ(next->child(0)->components().size(), 1u);
    EXPECT_EQ(next->getComponent<Other>(), nullptr);
    EXPECT_EQ(next->getComponent<Part>()->link.get(), next->child(0));
    if (kept) {
      EXPECT_NE(kept.get(), next->child(0));
    }
  }
}

TEST_F(Recycling, ATemplateChangedAfterCopyingGetsCopiesOfItsNewShape) {
  // Changed while a copy lives: that copy no longer fits and is freed.
  GameObject* live = e.instantiate(*tmpl);
  e.frame();
  tmpl->addComponent<Other>()->n = 7;
  e.destroy(live);
  e.frame();
  EXPECT_EQ(e.parkedCopies(*tmpl), 0);
  // Changed while a copy is parked: the parked tree is not used for the new shape.
  GameObject* a = e.instantiate(*tmpl);
  e.frame();
  e.destroy(a);
  e.frame();
  ASSERT_EQ(e.parkedCopies(*tmpl), 1);
  e.createObject("new kid", tmpl)->addComponent<Other>()->n = 3;
  GameObject* b = e.instantiate(*tmpl);
  ASSERT_EQ(b->childCount(), 2);
  EXPECT_EQ(b->getComponent<Other>()->n, 7);
  EXPECT_EQ(b->child(1)->getComponent<Other>()->n, 3);
  // A field changed on the template reaches the next reused copy.
  e.frame();
  e.destroy(b);
  e.frame();
  ASSERT_EQ(e.parkedCopies(*tmpl), 1);
  tmpl->getComponent<Other>()->n = 8;
  GameObject* c = e.instantiate(*tmpl);
  EXPECT_EQ(c, b);
  EXPECT_EQ(c->getComponent<Other>()->n, 8);
}

TEST_F(Recycling, ACopyMadeBelowACopyIsParkedApartAndTheOuterTreeComesBackWithoutIt) {
  GameObject* inner = e.createTemplate("inner");
  inner->addComponent<Other>()->n = 4;
  GameObject* outer = e.instantiate(*tmpl);
  GameObject* nested = e.instantiate(*inner, outer->find("kid"));
  e.frame();
  e.destroy(outer);
  e.frame();
  EXPECT_EQ(e.parkedCopies(*tmpl), 1);
  EXPECT_EQ(e.parkedCopies(*inner), 1);
  GameObject* again = e.instantiate(*tmpl);
  EXPECT_EQ(again, outer);
  EXPECT_EQ(again->find("kid")->childCount(), 0);
  GameObject* nested2 = e.instantiate(*inner);
  EXPECT_EQ(nested2, nested);
  EXPECT_EQ(nested2->parent(), nullptr);
  EXPECT_EQ(nested2->getComponent<Other>()->n, 4);
}

TEST_F(Recycling, TemplatesOfTheSameShapeShareTheParkedTreesAndEachGetsItsOwnFields) {
  GameObject* twin = makeTemplate(e, &log, "Twin");
  twin->getComponent<Part>()->values = {7};
  GameObject* o = spawnAndRemove();
  EXPECT_EQ(e.parkedCopies(*twin), 1);
  GameObject* t = e.instantiate(*twin);
  EXPECT_EQ(t, o);
  EXPECT_EQ(t->name(), "Twin(Clone)");
  EXPECT_EQ(t->getComponent<Part>()->values, (std::vector<int>{7}));
}

TEST_F(Recycling, ParkedTreesAreCappedPerShapeAndFreedWhenRecyclingStops) {
  std::vector<GameObject*> many;
  for (int i = 0; i < Engine::kParkedPerShape + 5; ++i) many.push_back(e.instantiate(*tmpl));
  e.frame();
  for (auto* o : many) e.destroy(o);
  e.frame();
  EXPECT_EQ(e.parkedCopies(*tmpl), Engine::kParkedPerShape);
  e.setRecycling(false);
  EXPECT_EQ(e.parkedCopies(*tmpl), 0);
  GameObject* fresh = e.instantiate(*tmpl);
  e.frame();
  e.destroy(fresh);
  e.frame();
  EXPECT_EQ(e.parkedCopies(*tmpl), 0);
}

TEST_F(Recycling, CopiesMadeAheadRunNoHooksAndServeTheFirstCopiesInPlay) {
  e.reserveCopies(*tmpl, 3);
  EXPECT_EQ(e.parkedCopies(*tmpl), 3);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(e.objects().empty());
  e.reserveCopies(*tmpl, 2);  // already there
  EXPECT_EQ(e.parkedCopies(*tmpl), 3);
  e.reserveCopies(*tmpl, Engine::kParkedPerShape + 10);
  EXPECT_EQ(e.parkedCopies(*tmpl), Engine::kParkedPerShape);
  GameObject* o = e.instantiate(*tmpl);
  EXPECT_EQ(e.parkedCopies(*tmpl), Engine::kParkedPerShape - 1);
  e.frame();
  EXPECT_EQ(o->name(), "T(Clone)");
  EXPECT_EQ(o->getComponent<Part>()->values, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(o->getComponent<Part>()->link.get(), o->find("kid"));
  EXPECT_EQ(log, (std::vector<std::string>{"T(Clone).a.create", "T(Clone).a.enable", "T(Clone).b.create",
                                           "T(Clone).b.enable", "kid.c.create", "kid.c.enable", "T(Clone).a.start",
                                           "T(Clone).b.start", "kid.c.start"}));
  EXPECT_EQ(e.objects().size(), 2u);
}

TEST_F(Recycling, InstantiatingALiveObjectCopiesItAndThatCopyIsNeverParked) {
  GameObject* live = e.instantiate(*tmpl);
  e.frame();
  GameObject* copy = e.instantiate(*live);
  e.frame();
  e.destroy(copy);
  e.frame();
  EXPECT_EQ(e.parkedCopies(*tmpl), 0);
}

}  // namespace

namespace {

// A scene load lets go of the old scene at once, but frees its memory (copies and what its builder made alike)
// over the following frames, a bounded number a frame; so is what the new scene's first frame removes. A class
// whose destructor matters is freed at once, and the engine going away frees whatever still waits.
struct Counted : Component {
  ENG_CLONEABLE(Counted)
  int* freed = nullptr;
  ~Counted() override {
    if (freed) ++*freed;
  }
};
// Removes its object in its first frame, as a duplicate of a surviving singleton does.
struct SelfRemoving : Counted {
  ENG_CLONEABLE(SelfRemoving)
  void onStart() override { engine().destroy(&gameObject()); }
};
struct FreedAtOnce : Component {
  ENG_CLONEABLE(FreedAtOnce)
  FreedAtOnce() = default;
  FreedAtOnce(const FreedAtOnce&) = default;
  FreedAtOnce& operator=(const FreedAtOnce&) = delete;  // never parked either
  int* freed = nullptr;
  bool mayFreeLater() const override { return false; }
  ~FreedAtOnce() override {
    if (freed) ++*freed;
  }
};

TEST(SceneLoad, TheOldSceneIsFreedOverTheNextFramesAfterEveryReferenceReadsEmpty) {
  constexpr int kCopies = 100, kMade = 20;
  struct Case {
    const char* what;
    bool recycling;
    bool engineEndsAtOnce;
  };
  for (const Case& k : {Case{"recycling", true, false}, Case{"no recycling", false, false},
                        Case{"the engine ends right after the load", true, true}}) {
    SCOPED_TRACE(k.what);
    int freed = 0, freedAtOnce = 0, freedMade = 0;
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Component>> components;
    Ref<GameObject> selfRemoved;
    [&] {
      Engine e;
      e.setRecycling(k.recycling);
      GameObject* t = e.createTemplate("T");
      t->addComponent<Counted>()->freed = &freed;
      GameObject* u = e.createTemplate("U");
      u->addComponent<FreedAtOnce>()->freed = &freedAtOnce;
      e.registerScene(0, "copies", [&](Engine& en) {
        for (int i = 0; i < kCopies; ++i) {
          GameObject* c = en.instantiate(*t);
          objects.push_back(c);
          components.push_back(c->components().front().get());
        }
        en.instantiate(*u);
        for (int i = 0; i < kMade; ++i) {
          GameObject* m = en.createObject("made", i % 2 ? nullptr : en.createObject("parent"));
          auto* c = m->addComponent<Counted>();
          c->freed = &freedMade;
          objects.push_back(m);
          components.push_back(c);
        }
      });
      e.registerScene(1, "self-removing", [&](Engine& en) {
        GameObject* s = en.createObject("duplicate");
        s->addComponent<SelfRemoving>()->freed = &freedMade;
        selfRemoved = s;
      });
      e.loadScene(0);
      e.frame();
      e.loadScene(1);
      e.frame();
      for (auto& r : objects) EXPECT_FALSE(r);
      for (auto& r : components) EXPECT_FALSE(r);
      EXPECT_FALSE(selfRemoved);
      EXPECT_EQ(freedAtOnce, 1);
      // Recycling keeps up to kParkedPerShape removed copies for reuse: those are not freed at all.
      const int parked = k.recycling ? Engine::kParkedPerShape : 0;
      const int toFree = kCopies - parked;
      if (!k.recycling) {
        EXPECT_EQ(freed, toFree);
        EXPECT_EQ(freedMade, kMade + 1);
        EXPECT_EQ(e.buriedCount(), 0u);
        return;
      }
      EXPECT_EQ(freed, 0) << "nothing of the old copies is freed in the load's frame";
      EXPECT_EQ(freedMade, 0) << "nor of what the builders made";
      EXPECT_EQ(e.buriedCount(), size_t(2 * toFree + 1 + 2 * kMade + kMade / 2 + 2))
          << "each copy's object and component, U's copy's object, each made object, component and parent, the "
             "removed duplicate's object and component";
      if (k.engineEndsAtOnce) return;
      size_t left = e.buriedCount();
      while (left > 0) {
        e.frame();
        const size_t now = e.buriedCount();
        EXPECT_EQ(now, left - std::min(left, Engine::kFreedPerFrame));
        left = now;
      }
      EXPECT_EQ(freed, toFree);
      EXPECT_EQ(freedMade, kMade + 1);
      EXPECT_EQ(e.parkedCopies(*t), parked);
    }();
    EXPECT_EQ(freed, kCopies + 1) << "the engine frees what still waits, what it parked and the template";
    EXPECT_EQ(freedMade, kMade + 1);
  }
}

}  // namespace
