#pragma once
// Runs the resumable tasks of one engine.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/task.h"

namespace eng {

class Engine;
class GameObject;

class Scheduler {
 public:
  explicit Scheduler(Engine& e) : engine_(e) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Registers the task and runs it at once up to its first wait.
  TaskHandle start(Component* owner, Task task, std::string name = {});
  void tick();        // phase 6: resume every task whose wait is over
  void endOfFrame();  // phase 8: resume the tasks waiting for the end of the frame
  void stop(TaskRecord& r);
  void stopOwner(const Component* owner, std::string_view name);  // by name
  void stopOwner(const Component* owner);                         // all of the owner's tasks
  // The tasks of root's components and of every descendant's, in start order.
  void stopObjectTree(const GameObject& root);
  // The same, for a caller that has the tree's components listed already (in any order).
  void stopObjectTree(const GameObject& root, const std::vector<Component*>& components);
  void stopAll();
  size_t count() const;  // tasks still running or waiting

  Engine& engine() { return engine_; }

 private:
  friend struct Task::promise_type;
  bool ready(const TaskRecord& r) const;
  void resume(TaskRecord& r);
  void finish(TaskRecord& r);
  void beginWait(TaskRecord& r, WaitKind k);
  void compact();
  // Bookkeeping of the waits on another task (TaskRecord::waiters): finish() looks for waiters only if the task
  // has some.
  static bool waitsOnTask(const TaskRecord& r) { return r.wait == WaitKind::Task && !r.finished && !r.killed; }
  static void leaveTaskWait(TaskRecord& r);  // before r's wait, or r itself, ends
  void setWait(TaskRecord& r, WaitKind k);
  void unlinkFromOwner(TaskRecord& r);
  // Stopping a set of tasks: the set is gathered first (each stop may end or start others), then stopped in start
  // order, and gathered again if a stop started a task or moved an object.
  using Batch = std::vector<std::shared_ptr<TaskRecord>>;
  Batch takeBatch();
  void giveBack(Batch& b);
  static void gatherTree(const GameObject& o, Batch& out);
  void stopTree(const GameObject& root, const std::vector<Component*>* listed);
  void stopBatch(Batch& batch, const GameObject* root, std::string_view* name);
  void stopOwned(const Component* owner, std::string_view* name);  // all of them without a name

  Engine& engine_;
  std::vector<std::shared_ptr<TaskRecord>> tasks_;
  bool dirty_ = false;
  int passDepth_ = 0;  // no compaction while a pass iterates
  unsigned long long serials_ = 0;
  // One batch per nesting level (a stop runs code that may stop again), kept for their room: stopping a
  // deactivated object's tasks allocates nothing once they have grown.
  std::vector<Batch> batches_;
  int batchDepth_ = 0;
};

}  // namespace eng
