/*
 * Keeps coroutine tasks in start order and carries each from one wait to the next. A co_await ends
 * up in an await_transform, which notes on the task's record what it waits for; tick() and
 * endOfFrame() test that note later and resume the handle. When a task is over, finish() destroys
 * its frame and wakes the tasks waiting for it. Resumed code may start or stop other tasks, so
 * records stay in tasks_ while passDepth_ is above zero, and compact() drops them afterwards.
 */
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
  // Set after beginWait(). At time 2.0 a wait of 0.5 gives 2.5; a wait of zero still lasts until
  // the next frame, because ready() asks for a later one.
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
  // Must follow beginWait(), which clears the condition.
  record->condition = std::move(condition);
  return {};
}
Task::Awaiter Task::promise_type::await_transform(EndOfFrame) {
  record->scheduler->beginWait(*record, WaitKind::EndOfFrame);
  return {};
}
Task::Awaiter Task::promise_type::await_transform(TaskHandle& h) {
  // A ready awaiter lets the coroutine run on without suspending. An empty handle takes this way
  // too.
  if (h.done()) return {true};
  record->scheduler->beginWait(*record, WaitKind::Task);
  record->awaited = h.record();
  if (auto a = record->awaited.lock()) ++a->waiters;
  return {};
}
Task::Awaiter Task::promise_type::await_transform(Task& t) {
  // The sub-task runs up to its first wait inside start(). If it is over by then, the handle is
  // done and the parent goes on at once.
  TaskHandle h = record->scheduler->start(record->owner, std::move(t));
  return await_transform(h);
}

// ---- handle ----

bool TaskHandle::done() const {
  // An expired record means an empty handle or a task that compact() has already dropped.
  auto r = r_.lock();
  return !r || r->finished || r->killed;
}

void TaskHandle::stop() {
  if (auto r = r_.lock()) r->scheduler->stop(*r);
}

// ---- scheduler ----

Scheduler::~Scheduler() { stopAll(); }

void Scheduler::leaveTaskWait(TaskRecord& r) {
  // Reads the finished and killed flags, so callers must come here before setting either, or the
  // awaited task's count stays too high.
  if (!waitsOnTask(r)) return;
  if (auto a = r.awaited.lock()) --a->waiters;
}

void Scheduler::setWait(TaskRecord& r, WaitKind k) {
  leaveTaskWait(r);
  r.wait = k;
}

void Scheduler::beginWait(TaskRecord& r, WaitKind k) {
  setWait(r, k);
  // Stamps the wait: begun in frame 10, it can end by ready()'s frame test from frame 11 on.
  r.frame = engine_.time().frameCount;
  r.condition = nullptr;
  r.awaited.reset();
}

TaskHandle Scheduler::start(Component* owner, Task task, std::string name) {
  if (!task.valid()) return {};
  auto rec = std::allocate_shared<TaskRecord>(pool::Allocator<TaskRecord>{});
  // The record owns the coroutine frame from here on, and finish() destroys it.
  rec->handle = task.release();
  rec->handle.promise().record = rec.get();
  rec->scheduler = this;
  rec->owner = owner;
  rec->serial = ++serials_;
  if (owner) {
    // Linking at the tail keeps the owner's list in start order, which stopOwned() relies on since
    // its batch is not sorted.
    rec->prevOfOwner = owner->lastTask_;
    if (owner->lastTask_) owner->lastTask_->nextOfOwner = rec.get();
    else owner->firstTask_ = rec.get();
    owner->lastTask_ = rec.get();
  }
  rec->name = std::move(name);
  tasks_.push_back(rec);
  // May run the task to its end, so the returned handle can already be done.
  resume(*rec);
  return TaskHandle(rec);
}

bool Scheduler::ready(const TaskRecord& r) const {
  const Time& t = engine_.time();
  // Keeps a wait from ending in the frame it began. It is tested first, so a condition is not
  // called in that frame either.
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
      // No later-frame test here: this wait may end in the frame it began.
      auto a = r.awaited.lock();
      return !a || a->finished || a->killed;
    }
  }
  return false;
}

void Scheduler::resume(TaskRecord& r) {
  // The running test keeps a coroutine from being resumed while it is already executing, which is
  // undefined.
  if (r.finished || r.killed || r.running) return;
  // Also takes this task off the waiter count of the one it waited for, which ends the scan in
  // finish() once the count is zero.
  setWait(r, WaitKind::None);
  r.running = true;
  ++passDepth_;
  r.handle.resume();
  r.running = false;
  // The coroutine is suspended now, at a wait or at its final suspend point, so its frame can be
  // destroyed. The depth stays raised because finish() walks tasks_.
  if (r.killed || r.handle.done()) finish(r);
  --passDepth_;
}

void Scheduler::finish(TaskRecord& r) {
  if (r.handle) {
    r.handle.destroy();
    r.handle = {};
  }
  // For a killed task, stop() has already left the wait.
  if (!r.killed) {
    leaveTaskWait(r);
    r.finished = true;
  }
  unlinkFromOwner(r);
  r.condition = nullptr;
  dirty_ = true;
  // A waiter resumes as soon as the task it waits for is over, in the same pass. (A wait always begins on a
  // task not yet over, so every waiter is counted on the record it waits for.)
  for (size_t i = 0; r.waiters > 0 && i < tasks_.size(); ++i) {
    // The reference survives growth of tasks_: only the shared pointers move, not the records.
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
  // Lowered before compact(), which does nothing while an outer pass still iterates.
  --passDepth_;
  compact();
}

void Scheduler::endOfFrame() {
  ++passDepth_;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    auto r = tasks_[i];
    // A task that waits for the end of the frame again when resumed here is already behind the
    // loop and gets its turn in the next call.
    if (r->wait == WaitKind::EndOfFrame && !r->finished && !r->killed && !r->running) resume(*r);
  }
  --passDepth_;
  compact();
}

void Scheduler::unlinkFromOwner(TaskRecord& r) {
  Component* o = r.owner;
  // A record without a predecessor that is not the head has been unlinked before; clearing both
  // links below makes this test work.
  if (!o || (!r.prevOfOwner && o->firstTask_ != &r)) return;  // not listed (any more)
  if (r.prevOfOwner) r.prevOfOwner->nextOfOwner = r.nextOfOwner;
  else o->firstTask_ = r.nextOfOwner;
  if (r.nextOfOwner) r.nextOfOwner->prevOfOwner = r.prevOfOwner;
  else o->lastTask_ = r.prevOfOwner;
  r.prevOfOwner = r.nextOfOwner = nullptr;
}

void Scheduler::stop(TaskRecord& r) {
  if (r.finished || r.killed) return;
  // Before the killed flag is set, since leaveTaskWait() ignores a killed task.
  leaveTaskWait(r);
  r.killed = true;
  dirty_ = true;
  // A task that stops itself (or its owner) while running is destroyed once it suspends.
  if (!r.running) finish(r);
}

Scheduler::Batch Scheduler::takeBatch() {
  // By value: a nested stop may grow batches_ and move the lists.
  if (batches_.size() <= size_t(batchDepth_)) batches_.resize(size_t(batchDepth_) + 1);
  Batch b;
  // Leaves an empty list in the slot and moves on one level: an outer stop holds slot 0 while a
  // nested one takes slot 1.
  b.swap(batches_[size_t(batchDepth_++)]);
  return b;
}

void Scheduler::giveBack(Batch& b) {
  // Drops the references to the records but keeps the capacity for the next stop.
  b.clear();
  b.swap(batches_[size_t(--batchDepth_)]);
}

void Scheduler::gatherTree(const GameObject& o, Batch& out) {
  // Yields tasks component by component, not in start order, so stopBatch() sorts a tree's batch.
  for (auto& c : o.components())
    for (TaskRecord* r = c->firstTask_; r; r = r->nextOfOwner) out.push_back(r->shared_from_this());
  for (const GameObject* ch : o.children()) gatherTree(*ch, out);
}

void Scheduler::stopBatch(Batch& batch, const GameObject* root, std::string_view* name) {
  // As one pass over the whole list in start order would: a task is stopped if it still belongs to the set
  // when its turn comes.
  if (root)
    std::sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) { return a->serial < b->serial; });
  for (auto& r : batch) {
    // An earlier stop in this batch may have ended this task already.
    if (r->finished || r->killed) continue;
    if (name && r->name != *name) continue;
    if (root) {
      const GameObject& o = r->owner->gameObject();
      // Checked again at each turn because an earlier stop may have moved the object out of the
      // tree.
      if (&o != root && !o.isDescendantOf(root)) continue;
    }
    stop(*r);
  }
}

void Scheduler::stopOwner(const Component* owner, std::string_view name) { stopOwned(owner, &name); }

void Scheduler::stopOwner(const Component* owner) { stopOwned(owner, nullptr); }

void Scheduler::stopOwned(const Component* owner, std::string_view* name) {
  if (!owner->firstTask_) return;
  Batch batch = takeBatch();
  for (;;) {
    batch.clear();
    for (TaskRecord* r = owner->firstTask_; r; r = r->nextOfOwner) batch.push_back(r->shared_from_this());
    // If this is 7 before the batch and 8 after, a task was started meanwhile and the owner's list
    // is gathered again.
    const unsigned long long started = serials_;
    stopBatch(batch, nullptr, name);
    if (serials_ == started) break;  // else a stop started another task, which the same pass would have met
  }
  giveBack(batch);
}

void Scheduler::stopObjectTree(const GameObject& root) { stopTree(root, nullptr); }

void Scheduler::stopObjectTree(const GameObject& root, const std::vector<Component*>& components) {
  stopTree(root, &components);
}

void Scheduler::stopTree(const GameObject& root, const std::vector<Component*>* listed) {
  Batch batch = takeBatch();
  for (;;) {
    batch.clear();
    // The caller's list holds for the first gathering only: a stop may start tasks or move objects.
    if (listed) {
      for (const Component* c : *listed)
        for (TaskRecord* r = c->firstTask_; r; r = r->nextOfOwner) batch.push_back(r->shared_from_this());
      listed = nullptr;
    } else {
      gatherTree(root, batch);
    }
    if (batch.empty()) break;
    // A move counts as well as a start: it may have brought an object with tasks into the tree.
    const unsigned long long started = serials_, moved = engine_.reparents();
    stopBatch(batch, &root, nullptr);
    if (serials_ == started && engine_.reparents() == moved) break;
  }
  giveBack(batch);
}

void Scheduler::stopAll() {
  // The size is read anew each round, so tasks started by waiters that a stop wakes are stopped
  // too.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    auto r = tasks_[i];
    stop(*r);
  }
  compact();
}

size_t Scheduler::count() const {
  size_t n = 0;
  // Tasks that are over can still be listed until the next compaction, so the size of tasks_ would
  // be too high.
  for (auto& r : tasks_) n += !(r->finished || r->killed);
  return n;
}

void Scheduler::compact() {
  if (!dirty_ || passDepth_ > 0) return;
  dirty_ = false;
  // Erasing keeps the order of the rest, so tasks_ stays in start order.
  std::erase_if(tasks_, [](const std::shared_ptr<TaskRecord>& r) { return (r->finished || r->killed) && !r->running; });
}

}  // namespace eng
