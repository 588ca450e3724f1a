// Resumable tasks: ownership, every wait, task awaiting task, end of frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using eng::Engine;

struct Host : eng::Component {
  ENG_CLONEABLE(Host)
  std::vector<std::string> log;
  void put(const std::string& s) { log.push_back(std::to_string(engine().time().frameCount) + ":" + s); }

  eng::Task steps() {
    put("a");
    co_await eng::NextFrame{};
    put("b");
    co_await eng::WaitSeconds{0.5};
    put("c");
  }
  eng::Task child() {
    put("child");
    co_await eng::NextFrame{};
    put("child-end");
  }
  eng::Task parent() {
    put("parent");
    eng::Task c = child();
    co_await c;
    put("parent-end");
  }
  eng::Task real(double s) {
    co_await eng::WaitRealSeconds{s};
    put("real");
  }
  eng::Task forever() {
    struct Guard {
      Host* h;
      ~Guard() { h->log.push_back("unwound"); }
    } g{this};
    for (;;) co_await eng::NextFrame{};
  }
  bool flag = false;
  eng::Task untilFlag() {
    co_await eng::WaitUntil{[this] { return flag; }};
    put("flag");
  }
  eng::Task eof() {
    co_await eng::EndOfFrame{};
    put("eof");
  }
  void lateUpdate() override {
    if (!log.empty() && log.back().find("late") == std::string::npos && watchLate) put("late");
  }
  bool watchLate = false;
};

struct Fixture : ::testing::Test {
  Engine e;
  Host* h = nullptr;
  void SetUp() override {
    h = e.createObject("host")->addComponent<Host>();
    e.frame();  // frame 1
  }
};

TEST_F(Fixture, StartRunsAtOnceToTheFirstWaitThenFollowsWaits) {
  h->startTask(h->steps());
  EXPECT_EQ(h->log, std::vector<std::string>{"1:a"});  // same frame, before startTask returned
  e.frame();
  EXPECT_EQ(h->log.back(), "2:b");
  for (int i = 0; i < 40; ++i) e.frame();
  // 0.5 s of scaled time after frame 2: resumed in frame 32.
  EXPECT_EQ(h->log.back(), "32:c");
}

TEST_F(Fixture, ScaledWaitsFreezeWithTimeScaleRealWaitsDoNot) {
  e.setTimeScale(0);
  h->startTask(h->steps());
  h->startTask(h->real(0.25));
  for (int i = 0; i < 60; ++i) e.frame();
  // real: started at 1/60 s, due at 16/60 s of real time
  EXPECT_EQ(h->log, (std::vector<std::string>{"1:a", "2:b", "16:real"}));
  e.setTimeScale(1);
  for (int i = 0; i < 31; ++i) e.frame();
  EXPECT_EQ(h->log.back(), "91:c");
}

TEST_F(Fixture, TaskAwaitingTaskResumesInTheFrameTheChildEnds) {
  h->startTask(h->parent());
  e.frame();
  EXPECT_EQ(h->log, (std::vector<std::string>{"1:parent", "1:child", "2:child-end", "2:parent-end"}));
}

TEST_F(Fixture, DeactivatingTheOwnerKillsAndUnwindsTheTask) {
  h->startTask(h->forever(), "f");
  h->startTask(h->steps());
  e.frame();
  h->gameObject().setActive(false);
  EXPECT_EQ(h->log.back(), "unwound");
  h->gameObject().setActive(true);
  for (int i = 0; i < 60; ++i) e.frame();
  // Reactivation does not bring it back.
  EXPECT_EQ(std::count(h->log.begin(), h->log.end(), "unwound"), 1);
  EXPECT_EQ(h->log.back(), "unwound");
  EXPECT_EQ(e.scheduler().count(), 0u);
}

TEST_F(Fixture, StopByNameAndByHandle) {
  auto a = h->startTask(h->forever(), "loop");
  auto b = h->startTask(h->steps(), "steps");
  h->stopTask("loop");
  EXPECT_TRUE(a.done());
  EXPECT_FALSE(b.done());
  h->stopTask(b);
  EXPECT_TRUE(b.done());
  for (int i = 0; i < 60; ++i) e.frame();
  EXPECT_EQ(h->log, (std::vector<std::string>{"1:a", "unwound"}));
}

TEST_F(Fixture, DestroyingTheOwnerStopsItsTasks) {
  h->startTask(h->steps());
  e.destroy(&h->gameObject());
  std::vector<std::string> copy = h->log;
  e.frame();  // the object is skipped at once and gone at the end of this frame
  EXPECT_EQ(copy, std::vector<std::string>{"1:a"});
  EXPECT_EQ(e.scheduler().count(), 0u);
}

TEST_F(Fixture, WaitUntilIsTestedOncePerFrame) {
  h->startTask(h->untilFlag());
  e.frame();
  EXPECT_TRUE(h->log.empty());
  h->flag = true;
  e.frame();
  EXPECT_EQ(h->log, std::vector<std::string>{"3:flag"});
}

TEST_F(Fixture, EndOfFrameRunsAfterLateTicks) {
  h->watchLate = true;
  h->log.push_back("x");
  h->startTask(h->eof());
  EXPECT_EQ(h->log.size(), 1u);
  e.frame();
  // started outside a frame: resumes at the end of the next frame, after its late tick
  ASSERT_GE(h->log.size(), 3u);
  EXPECT_EQ(h->log[1], "2:late");
  EXPECT_EQ(h->log[2], "2:eof");
}

TEST(Tasks, InactiveOwnerCannotStartATask) {
  Engine e;
  auto* o = e.createObject("o");
  auto* h = o->addComponent<Host>();
  e.frame();
  o->setActive(false);
  auto t = h->startTask(h->steps());
  EXPECT_TRUE(t.done());
  EXPECT_TRUE(h->log.empty());
}

}  // namespace

namespace {

// A task awaiting a sub-task that waits on a condition, still pending when the engine goes away.
struct Nested : eng::Component {
  ENG_CLONEABLE(Nested)
  bool flag = false;
  int* unwound = nullptr;
  eng::Task child() {
    struct Guard {
      int* n;
      ~Guard() {
        if (n) ++*n;
      }
    } g{unwound};
    co_await eng::WaitUntil{[this] { return flag; }};
  }
  eng::Task parent() {
    eng::Task c = child();
    co_await c;
  }
};

TEST(Tasks, PendingNestedWaitsUnwindOnceWhenTheEngineGoesAway) {
  int unwound = 0;
  {
    Engine e;
    auto* n = e.createObject("n")->addComponent<Nested>();
    n->unwound = &unwound;
    e.frame();
    n->startTask(n->parent(), "parent");
    e.frame();
    e.frame();
  }
  EXPECT_EQ(unwound, 1);
}

}  // namespace

namespace {

struct Waitee : eng::Component {
  ENG_CLONEABLE(Waitee)
  bool flag = false;
  eng::Task wait() {
    co_await eng::WaitUntil{[this] { return flag; }};
  }
};

struct Waiter : eng::Component {
  ENG_CLONEABLE(Waiter)
  eng::Ref<Waitee> other;
  std::vector<std::string>* log = nullptr;
  eng::Task run() {
    Waitee* w = other.get();
    eng::TaskHandle h = w->startTask(w->wait());
    co_await h;
    if (log) log->push_back(other ? "after, other alive" : "after, other gone");
  }
};

TEST(Tasks, AwaitingAnotherObjectsTaskWhenBothGoAwayWithTheEngine) {
  for (bool waiteeFirst : {true, false}) {
    std::vector<std::string> log;
    {
      Engine e;
      eng::GameObject* a = e.createObject(waiteeFirst ? "waitee" : "waiter");
      eng::GameObject* b = e.createObject(waiteeFirst ? "waiter" : "waitee");
      auto* waitee = (waiteeFirst ? a : b)->addComponent<Waitee>();
      auto* waiter = (waiteeFirst ? b : a)->addComponent<Waiter>();
      waiter->other = waitee;
      waiter->log = &log;
      e.frame();
      waiter->startTask(waiter->run());
      e.frame();
    }
    // Whatever the order of teardown, nothing runs on a dying engine and nothing is freed twice (sanitizers).
    EXPECT_TRUE(log.empty()) << waiteeFirst << ": " << (log.empty() ? "" : log.front());
  }
}

}  // namespace

namespace {

// Owning state kept in the coroutine's locals and captured by reference, as task.h asks: released once, whether
// the task is killed by its owner's death or by the engine going away.
struct Holder : eng::Component {
  ENG_CLONEABLE(Holder)
  std::shared_ptr<int> token;
  eng::Task waitUntil() {
    std::shared_ptr<int> t = token;
    co_await eng::WaitUntil{[&t] { return *t > 100; }};
  }
  eng::Task waitWhile() {
    std::shared_ptr<int> t = token;
    co_await eng::WaitWhile{[&t] { return *t < 100; }};
  }
};

TEST(Tasks, StateHeldAcrossAConditionWaitIsReleasedOnceWhenTheTaskIsKilled) {
  auto token = std::make_shared<int>(0);
  {
    Engine e;
    auto* a = e.createObject("a")->addComponent<Holder>();
    auto* b = e.createObject("b")->addComponent<Holder>();
    a->token = b->token = token;
    e.frame();
    a->startTask(a->waitUntil());
    b->startTask(b->waitWhile());
    e.frame();
    EXPECT_EQ(token.use_count(), 5) << "two components and two waiting tasks hold it";
    e.destroy(&a->gameObject());  // killed by its owner's death
    e.frame();
    EXPECT_EQ(token.use_count(), 3);
  }  // b's task is killed by the engine going away
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace

namespace {

// What a task may await is checked when it compiles: g++ 12 destroys the temporaries of a co_await expression a
// second time when the task is killed there, so none may own anything.
template <class A>
concept Awaitable = requires(eng::Task::promise_type p, A&& a) {
  p.await_transform(std::forward<A>(a));
};
struct HoldsRef {
  eng::Ref<eng::GameObject> r;
  bool operator()() const { return !r; }
};
static_assert(Awaitable<eng::NextFrame> && Awaitable<eng::WaitSeconds>);
static_assert(Awaitable<eng::Task&> && !Awaitable<eng::Task>, "a sub-task is awaited from a named local");
static_assert(Awaitable<eng::TaskHandle&> && !Awaitable<eng::TaskHandle>, "so is a handle");
static_assert(Awaitable<decltype(eng::WaitUntil{[] { return true; }})>);
static_assert(!Awaitable<eng::WaitUntil<HoldsRef>>, "a condition owning a Ref");
static_assert(!Awaitable<eng::WaitWhile<std::function<bool()>>>, "a condition on the heap");

}  // namespace

namespace {

// Stopping the tasks of a tree: every task of the tree's objects and none of the others', unwound in the order
// the tasks started whichever object holds them; a task elsewhere that awaits one of them goes on at once.
struct Tagged : eng::Component {
  ENG_CLONEABLE(Tagged)
  std::vector<std::string>* log = nullptr;
  eng::Task loop(std::string tag) {
    struct Guard {
      std::vector<std::string>* log;
      std::string tag;
      ~Guard() { log->push_back(tag); }
    } g{log, tag};
    for (;;) co_await eng::NextFrame{};
  }
  eng::TaskHandle awaited;
  eng::Task await() {
    co_await awaited;
    log->push_back("waiter on");
  }
};

TEST(Tasks, StoppingATreeStopsItsTasksInStartOrderAndNoOthers) {
  struct Case {
    const char* what;
    bool destroy;  // or deactivate
    const char* top;
    std::vector<std::string> stopped;  // in this order, then the waiter (outside) goes on in the same call
    size_t running;                    // tasks left
  };
  const Case cases[] = {
      {"deactivate root", false, "root", {"g1", "r3", "c4", "g5"}, 1},
      {"deactivate child", false, "child", {"g1", "c4", "g5"}, 2},
      {"destroy root", true, "root", {"g1", "r3", "c4", "g5"}, 1},
      {"destroy child", true, "child", {"g1", "c4", "g5"}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> log;
    Engine e;
    eng::GameObject* root = e.createObject("root");
    eng::GameObject* child = e.createObject("child", root);
    eng::GameObject* grand = e.createObject("grand", child);
    eng::GameObject* outside = e.createObject("outside");
    auto add = [&log](eng::GameObject* o) {
      auto* t = o->addComponent<Tagged>();
      t->log = &log;
      return t;
    };
    Tagged *r = add(root), *c = add(child), *g = add(grand), *g2 = add(grand), *out = add(outside);
    e.frame();
    g->startTask(g->loop("g1"));
    out->startTask(out->loop("o2"));
    r->startTask(r->loop("r3"));
    c->startTask(c->loop("c4"));
    out->awaited = g2->startTask(g2->loop("g5"));
    out->startTask(out->await());
    e.frame();
    ASSERT_TRUE(log.empty());
    eng::GameObject* top = std::string(k.top) == "root" ? root : child;
    if (k.destroy) {
      e.destroy(top);
      e.frame();
    } else {
      top->setActive(false);
    }
    std::vector<std::string> want = k.stopped;
    want.push_back("waiter on");
    EXPECT_EQ(log, want);
    EXPECT_EQ(e.scheduler().count(), k.running);
    for (int i = 0; i < 3; ++i) e.frame();
    EXPECT_EQ(log, want);
  }
}

}  // namespace
