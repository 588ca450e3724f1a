#pragma once
// Shared by the service tests: a finger the test moves between frames, and a scratch folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/engine.h"

namespace svctest {

struct Finger final : eng::PointerSource {
  eng::PointerSample now;
  eng::PointerSample sample(long long) override { return now; }
};

// The pointer as the game sees it.
struct TapCounter final : eng::Component {
  ENG_CLONEABLE(TapCounter)
  int downs = 0, ups = 0, heldFrames = 0;
  void update() override {
    const eng::Pointer& p = engine().pointer();
    downs += p.down;
    ups += p.up;
    heldFrames += p.held;
  }
};

// A fresh folder per test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "rs-services-" + std::to_string(getpid()) + "-" + std::string(info->test_suite_name()) + "-" +
                       info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace svctest
