// findObjectOfType and findObjectsOfType walk lists of components by class instead of the scene. Whatever the
// scene went through, they must answer as a walk over the scene's objects in creation order would: the first
// counting component on the first object that has one, derived classes and interfaces included.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;

struct Base : Component {
  ENG_CLONEABLE(Base)
};
struct Mid : Base {
  ENG_CLONEABLE(Mid)
};
struct Leaf : Mid {
  ENG_CLONEABLE(Leaf)
};
struct Apart : Component {
  ENG_CLONEABLE(Apart)
};
// Reached only as a second base: a lookup must cross-cast to it.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 0;
};
struct WithTag : Component, Tagged {
  ENG_CLONEABLE(WithTag)
};
struct LeafWithTag : Leaf, Tagged {
  ENG_CLONEABLE(LeafWithTag)
};
// A Tagged twice over, through two bases: a cast refuses it as ambiguous, and so must the lookups.
struct TagA : Tagged {};
struct TagB : Tagged {};
struct TwoTags : Component, TagA, TagB {
  ENG_CLONEABLE(TwoTags)
};

// Component not first in the object (a cast adds the bases' offsets), and a Tagged shared as a virtual base.
struct TaggedFirst : Tagged, Component {
  ENG_CLONEABLE(TaggedFirst)
};
struct VirtualTag : Component, virtual Tagged {
  ENG_CLONEABLE(VirtualTag)
};

// The definition: the scene's objects in creation order, the first counting T on the first object with one, each
// component cast on its own (getComponent casts from what it learnt of the class, so it is checked against this).
template <class T>
std::vector<T*> castEach(const GameObject& o) {
  std::vector<T*> out;
  for (auto& c : o.components())
    if (!c->isDestroying())
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}
template <class T>
T* walkFirst(const Engine& e, bool inactive) {
  for (auto& o : e.objects()) {
    if (o->isDestroying() || (!inactive && !o->activeInHierarchy())) continue;
    if (auto each = castEach<T>(*o); !each.empty()) return each.front();
  }
  return nullptr;
}
template <class T>
std::vector<T*> walkAll(const Engine& e, bool inactive) {
  std::vector<T*> out;
  for (auto& o : e.objects()) {
    if (o->isDestroying() || (!inactive && !o->activeInHierarchy())) continue;
    for (T* t : castEach<T>(*o)) out.push_back(t);
  }
  return out;
}

template <class T>
void expectSameAsWalk(const Engine& e, const std::string& when) {
  for (bool inactive : {false, true}) {
    ASSERT_EQ(e.findObjectOfType<T>(inactive), walkFirst<T>(e, inactive)) << typeid(T).name() << " " << when;
    ASSERT_EQ(e.findObjectsOfType<T>(inactive), walkAll<T>(e, inactive)) << typeid(T).name() << " " << when;
  }
  for (auto& o : e.objects()) {
    const std::vector<T*> each = castEach<T>(*o);
    ASSERT_EQ(o->getComponents<T>(), each) << typeid(T).name() << " " << when;
    ASSERT_EQ(o->getComponent<T>(), each.empty() ? nullptr : each.front()) << typeid(T).name() << " " << when;
  }
}

void expectAllSameAsWalk(const Engine& e, const std::string& when) {
  expectSameAsWalk<Base>(e, when);
  expectSameAsWalk<Mid>(e, when);
  expectSameAsWalk<Leaf>(e, when);
  expectSameAsWalk<Apart>(e, when);
  expectSameAsWalk<Tagged>(e, when);
  expectSameAsWalk<LeafWithTag>(e, when);
  expectSameAsWalk<TwoTags>(e, when);
  expectSameAsWalk<TaggedFirst>(e, when);
  expectSameAsWalk<VirtualTag>(e, when);
  expectSameAsWalk<Component>(e, when);
}

void addRandom(GameObject* o, std::mt19937& rng) {
  switch (rng() % 9) {
    case 0: o->addComponent<Base>(); break;
    case 1: o->addComponent<Mid>(); break;
    case 2: o->addComponent<Leaf>(); break;
    case 3: o->addComponent<Apart>(); break;
    case 4: o->addComponent<WithTag>(); break;
    case 5: o->addComponent<TwoTags>(); break;
    case 6: o->addComponent<TaggedFirst>(); break;
    case 7: o->addComponent<VirtualTag>(); break;
    default: o->addComponent<LeafWithTag>(); break;
  }
}

// Random scenes: objects made, moved, hidden and shown, components added and removed, templates copied and
// their copies removed (so that recycled copies come back), scenes replaced; the lookups are compared with the
// walk after every step, asked first at different moments so that classes appear before and after the question.
class ClassIndexWays : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { eng::ClassIndex::setReadTypeRecords(GetParam()); }
  void TearDown() override { eng::ClassIndex::setReadTypeRecords(true); }
};

TEST_P(ClassIndexWays, LookupsAnswerAsAWalkOverTheScene) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    Engine e;
    e.setRecycling(true);
    std::mt19937 rng(seed);
    GameObject* tmpl = e.createTemplate("T");
    tmpl->addComponent<Mid>();
    e.createObject("kid", tmpl)->addComponent<WithTag>();
    e.registerScene(0, "s", [](Engine&) {});
    std::vector<GameObject*> live;
    auto pick = [&]() -> GameObject* {
      std::erase_if(live, [](GameObject* o) { return o->isDestroying(); });
      return live.empty() ? nullptr : live[rng() % live.size()];
    };
    for (int step = 0; step < 400; ++step) {
      const std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      GameObject* o = pick();
      switch (rng() % 9) {
        case 0:
        case 1: {
          GameObject* made = e.createObject("o", rng() % 2 ? o : nullptr);
          addRandom(made, rng);
          live.push_back(made);
          break;
        }
        case 2:
          if (o) addRandom(o, rng);
          break;
        case 3:
          if (o) o->setActive(!o->activeSelf());
          break;
        case 4:
          if (o && !o->components().empty())
            e.destroy(o->components()[rng() % o->components().size()].get());
          break;
        case 5:
          if (o) e.destroy(o);
          break;
        case 6: {
          GameObject* copy = e.instantiate(*tmpl, rng() % 2 ? o : nullptr);
          live.push_back(copy);
          live.push_back(copy->child(0));
          break;
        }
        case 7:
          if (o) o->setParent(rng() % 2 ? pick() : nullptr);
          break;
        default:
          e.frame();
          if (rng() % 40 == 0) {
            e.loadScene(0);
            e.frame();
            live.clear();
          }
          break;
      }
      if (step > 40 * int(seed)) expectAllSameAsWalk(e, when);
    }
    e.frame();
    expectAllSameAsWalk(e, "seed " + std::to_string(seed) + " end");
  }
}

TEST_P(ClassIndexWays, ASubclassThatAppearsLaterIsFoundAndOneSeenAsAnotherTypeIsNot) {
  Engine e;
  auto* early = e.createObject("early");
  auto* late = e.createObject("late");
  // Asked while only unrelated classes exist: no family for Mid yet.
  early->addComponent<Apart>();
  EXPECT_EQ(e.findObjectOfType<Mid>(), nullptr);
  EXPECT_EQ(e.findObjectOfType<Tagged>(), nullptr);
  // A Leaf on the later object, then a Mid on the earlier one: the earlier object wins.
  auto* leaf = late->addComponent<LeafWithTag>();
  EXPECT_EQ(e.findObjectOfType<Mid>(), leaf);
  EXPECT_EQ(e.findObjectOfType<Tagged>(), static_cast<Tagged*>(leaf));
  auto* mid = early->addComponent<Mid>();
  EXPECT_EQ(e.findObjectOfType<Mid>(), mid);
  EXPECT_EQ(e.findObjectOfType<Leaf>(), leaf);
  EXPECT_EQ(e.findObjectsOfType<Base>(), (std::vector<Base*>{mid, leaf}));
  // Gone from the lists once removed.
  e.destroy(early);
  EXPECT_EQ(e.findObjectOfType<Mid>(), leaf);
  e.frame();
  EXPECT_EQ(e.findObjectOfType<Mid>(), leaf);
  e.destroy(leaf);
  e.frame();
  EXPECT_EQ(e.findObjectOfType<Base>(), nullptr);
  EXPECT_TRUE(e.findObjectsOfType<Tagged>(true).empty());
}

// true: classes sorted from the type records; false: by casting members, as where those cannot be read.
INSTANTIATE_TEST_SUITE_P(ClassIndex, ClassIndexWays, ::testing::Bool());

}  // namespace
