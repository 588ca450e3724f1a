#pragma once
#include <functional>

#include "engine/core/task.h"
#include "game/core/object_base.h"

namespace game {

// The hook where data would be loaded before GameInit. Nothing needs loading today.
class DataLoadManager : public MySingletonObjectBase<DataLoadManager> {
 public:
  eng::Task LoadData(std::function<void()> callback) {
    if (callback) callback();
    co_await eng::NextFrame{};
  }
};

}  // namespace game
