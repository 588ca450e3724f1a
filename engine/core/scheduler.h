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
  // The tasks of every component below root. `treeMarked`: every object below root is being destroyed (and no
  // other object joined it since), so the tasks of objects that are not can be passed over at a glance.
  void stopObjectTree(const GameObject& root, bool treeMarked = false);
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

  Engine& engine_;
  std::vector<std::shared_ptr<TaskRecord>> tasks_;
  bool dirty_ = false;
  int passDepth_ = 0;  // no compaction while a pass iterates
};

}  // namespace eng
