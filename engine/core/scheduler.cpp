#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {

// ---- awaitables ----

Task::Awaiter Task::promise_type::await_transform(NextFrame) {
  record->scheduler->beginWait(*record, WaitKind::NextFrame);
  return {};
}
Task::Awaiter Task::promise_type::await_transform(WaitSeconds w) {
  auto& s = *record->scheduler;
  s.beginWait(*record, WaitKind::Seconds);
  record->until = s.engine().time().time + w.seconds;
  return {};
}
Task::Awaiter Task::promise_type::await_transform(WaitRealSeconds w) {
  auto& s = *record->scheduler;
  s.beginWait(*record, WaitKind::RealSeconds);
  record->until = s.engine().time().realtimeSinceStartup + w.seconds;
  return {};
}
Task::Awaiter Task::promise_type::waitFor(WaitKind kind, std::function<bool()> condition) {
  record->scheduler->beginWait(*record, kind);
  record->condition = std::move(condition);
  return {};
}
Task::Awaiter Task::promise_type::await_transform(EndOfFrame) {
  record->scheduler->beginWait(*record, WaitKind::EndOfFrame);
  return {};
}
Task::Awaiter Task::promise_type::await_transform(TaskHandle& h) {
  if (h.done()) return {true};
  record->scheduler->beginWait(*record, WaitKind::Task);
  record->awaited = h.record();
  return {};
}
Task::Awaiter Task::promise_type::await_transform(Task& t) {
  TaskHandle h = record->scheduler->start(record->owner, std::move(t));
  return await_transform(h);
}

// ---- handle ----

bool TaskHandle::done() const {
  auto r = r_.lock();
  return !r || r->finished || r->killed;
}

void TaskHandle::stop() {
  if (auto r = r_.lock()) r->scheduler->stop(*r);
}

// ---- scheduler ----

Scheduler::~Scheduler() { stopAll(); }

void Scheduler::beginWait(TaskRecord& r, WaitKind k) {
  r.wait = k;
  r.frame = engine_.time().frameCount;
  r.condition = nullptr;
  r.awaited.reset();
}

TaskHandle Scheduler::start(Component* owner, Task task, std::string name) {
  if (!task.valid()) return {};
  auto rec = std::allocate_shared<TaskRecord>(pool::Allocator<TaskRecord>{});
  rec->handle = task.release();
  rec->handle.promise().record = rec.get();
  rec->scheduler = this;
  rec->owner = owner;
  if (owner) ++owner->liveTasks_;
  rec->name = std::move(name);
  tasks_.push_back(rec);
  resume(*rec);
  return TaskHandle(rec);
}

bool Scheduler::ready(const TaskRecord& r) const {
  const Time& t = engine_.time();
  const bool later = t.frameCount > r.frame;
  switch (r.wait) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return later;
    case WaitKind::Seconds: return later && t.time >= r.until;
    case WaitKind::RealSeconds: return later && t.realtimeSinceStartup >= r.until;
    case WaitKind::Until: return later && (!r.condition || r.condition());
    case WaitKind::While: return later && !(r.condition && r.condition());
    case WaitKind::EndOfFrame: return false;  // only in endOfFrame()
    case WaitKind::Task: {
      auto a = r.awaited.lock();
      return !a || a->finished || a->killed;
    }
  }
  return false;
}

void Scheduler::resume(TaskRecord& r) {
  if (r.finished || r.killed || r.running) return;
  r.wait = WaitKind::None;
  r.running = true;
  ++passDepth_;
  r.handle.resume();
  r.running = false;
  if (r.killed || r.handle.done()) finish(r);
  --passDepth_;
}

void Scheduler::finish(TaskRecord& r) {
  if (r.handle) {
    r.handle.destroy();
    r.handle = {};
  }
  if (!r.killed) r.finished = true;
  if (r.owner) --r.owner->liveTasks_;
  r.condition = nullptr;
  dirty_ = true;
  // A waiter resumes as soon as the task it waits for is over, in the same pass.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    TaskRecord& w = *tasks_[i];
    if (w.wait == WaitKind::Task && !w.finished && !w.killed && !w.running) {
      auto a = w.awaited.lock();
      if (!a || a.get() == &r) resume(w);
    }
  }
}

void Scheduler::tick() {
  ++passDepth_;
  const size_t n = tasks_.size();  // tasks started during the pass wait for the next one
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    auto r = tasks_[i];  // keep alive while it runs
    if (r->finished || r->killed || r->running) continue;
    if (r->owner && (r->owner->isDestroying())) continue;
    if (ready(*r)) resume(*r);
  }
  --passDepth_;
  compact();
}

void Scheduler::endOfFrame() {
  ++passDepth_;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    auto r = tasks_[i];
    if (r->wait == WaitKind::EndOfFrame && !r->finished && !r->killed && !r->running) resume(*r);
  }
  --passDepth_;
  compact();
}

void Scheduler::stop(TaskRecord& r) {
  if (r.finished || r.killed) return;
  r.killed = true;
  dirty_ = true;
  // A task that stops itself (or its owner) while running is destroyed once it suspends.
  if (!r.running) finish(r);
}

void Scheduler::stopOwner(const Component* owner, std::string_view name) {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    auto r = tasks_[i];
    if (r->owner == owner && r->name == name) stop(*r);
  }
}

void Scheduler::stopOwner(const Component* owner) {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    auto r = tasks_[i];
    if (r->owner == owner) stop(*r);
  }
}

void Scheduler::stopObjectTree(const GameObject& root, bool treeMarked) {
  // A scene load asks this twice per root for every task there is: look before holding a record, and hold it
  // only for the stop (which may start or end other tasks and so move the list).
  for (size_t i = 0; i < tasks_.size(); ++i) {
    const TaskRecord& peek = *tasks_[i];
    if (!peek.owner || peek.finished || peek.killed) continue;
    const GameObject& o = peek.owner->gameObject();
    if (treeMarked && !o.isDestroying()) continue;
    if (&o != &root && !o.isDescendantOf(&root)) continue;
    auto r = tasks_[i];
    stop(*r);
  }
}

void Scheduler::stopAll() {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    auto r = tasks_[i];
    stop(*r);
  }
  compact();
}

size_t Scheduler::count() const {
  size_t n = 0;
  for (auto& r : tasks_) n += !(r->finished || r->killed);
  return n;
}

void Scheduler::compact() {
  if (!dirty_ || passDepth_ > 0) return;
  dirty_ = false;
  std::erase_if(tasks_, [](const std::shared_ptr<TaskRecord>& r) { return (r->finished || r->killed) && !r->running; });
}

}  // namespace eng
