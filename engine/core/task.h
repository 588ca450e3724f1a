#pragma once
// Resumable tasks as C++20 coroutines.
//
//   eng::Task blink(float t) {
//     co_await eng::WaitSeconds{t};
//     ...
//   }
//   startTask(blink(0.5f), "blink");
//
// A task belongs to the component that started it: it is destroyed (never resumed again, its locals unwound)
// when that component's object is deactivated or destroyed. Across a co_await hold only Refs and check them
// again after resuming.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/coroutine.h"
#include "engine/core/pool.h"

namespace eng {

class Scheduler;
class Component;
struct TaskRecord;

struct NextFrame {};  // resume in the next frame
struct WaitSeconds {
  double seconds;
};  // scaled game time
struct WaitRealSeconds {
  double seconds;
};  // real time, ignores the time scale
// Tested once per frame. The condition is a trivially destructible callable: capture `this`, numbers, or
// references to the coroutine's own locals (`auto panel = ref; co_await WaitUntil{[&panel] { return !panel; }};`).
template <class F>
struct WaitUntil {
  F condition;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;
template <class F>
struct WaitWhile {
  F condition;
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;
struct EndOfFrame {};  // resume after the late frame ticks of this frame

class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::weak_ptr<TaskRecord> r) : r_(std::move(r)) {}
  bool valid() const { return !r_.expired(); }
  bool done() const;  // finished or stopped (an empty handle counts as done)
  void stop();
  const std::weak_ptr<TaskRecord>& record() const { return r_; }
 private:
  std::weak_ptr<TaskRecord> r_;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, Task };

class Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct Awaiter {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Handle) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    TaskRecord* record = nullptr;  // set by the scheduler before the first resume
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
    // Frames come from the recycled pool: a task started on every spawned object costs no heap once play has
    // seen as many at once.
    static void* operator new(std::size_t n) { return pool::allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { pool::deallocate(p, n); }

    // g++ 12 destroys the temporaries of a co_await expression a second time when the task is killed while
    // suspended there: a Ref, a handle or a callable captured in it is released once too often. So only these
    // can be awaited: the wait structs, trivially destructible (conditions included), and a Task or TaskHandle
    // held in a named local (`eng::Task t = sub(); co_await t;`). Anything else, a sub-task or a handle written
    // inside the co_await expression included, picks the deleted overload and does not compile.
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    template <class F>
    requires std::is_trivially_destructible_v<F> Awaiter await_transform(WaitUntil<F> w) {
      return waitFor(WaitKind::Until, std::function<bool()>(w.condition));
    }
    template <class F>
    requires std::is_trivially_destructible_v<F> Awaiter await_transform(WaitWhile<F> w) {
      return waitFor(WaitKind::While, std::function<bool()>(w.condition));
    }
    Awaiter await_transform(EndOfFrame);
    Awaiter await_transform(TaskHandle& h);  // wait for another task to finish
    Awaiter await_transform(Task& t);        // start it as a sub-task on the same owner and wait for it
    template <class T>
    Awaiter await_transform(T&&) = delete;

   private:
    Awaiter waitFor(WaitKind kind, std::function<bool()> condition);
  };

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }
  bool valid() const { return bool(h_); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  explicit Task(Handle h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct TaskRecord : std::enable_shared_from_this<TaskRecord> {
  Task::Handle handle;
  Scheduler* scheduler = nullptr;
  Component* owner = nullptr;  // raw: the scheduler kills the task before its owner goes away
  // The owner's tasks not yet over, in start order, so that stopping an owner's or a tree's tasks looks only at
  // those and not at every task there is.
  TaskRecord* prevOfOwner = nullptr;
  TaskRecord* nextOfOwner = nullptr;
  unsigned long long serial = 0;  // start order
  int waiters = 0;                // tasks waiting for this one to finish
  std::string name;
  WaitKind wait = WaitKind::None;
  double until = 0;
  long long frame = 0;  // frame in which the current wait began
  std::function<bool()> condition;
  std::weak_ptr<TaskRecord> awaited;
  bool running = false;
  bool finished = false;
  bool killed = false;
};

}  // namespace eng
