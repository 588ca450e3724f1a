// The event trace file: every line sent reaches it, in order, and lines reach the disk while the game runs, not
// only when it ends.
#include "game/core/game_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/storage/kv_store.h"
#include "game/core/event_manager.h"

namespace {

using game::EventManager;
using game::GameEvent;

// Each entry is a line without its newline. A file that cannot be opened gives an empty vector
// instead of an error, so the callers check the size before they touch front() or back().
std::vector<std::string> readLines(const std::filesystem::path& p) {
  std::vector<std::string> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(GameTrace, LinesReachTheFileWhilePlayingAndAllOfThemByTheEnd) {
  eng::Engine e;
  e.setStore(std::make_unique<eng::MemoryStore>());
  e.createObject("bus")->addComponent<EventManager>();
  e.frame();
  const auto path = std::filesystem::temp_directory_path() / ("game_trace_test_" + std::to_string(getpid()) + ".jsonl");
  auto trace = std::make_unique<game::GameTrace>(e);
  std::string error;
  ASSERT_TRUE(trace->install(path.string(), error)) << error;
  // Adds up the trace's own counters over all events, so the file is held against everything the
  // trace counted, not just the sends written out in this test.
  auto sent = [&] {
    long long n = 0;
    for (long long c : trace->counts()) n += c;
    return size_t(n);
  };
  EventManager::Send(GameEvent::Damage);
  for (int i = 0; i < 120; ++i) e.frame();
  EventManager::Send(GameEvent::GameStart);  // two seconds on: this line writes out all before it
  const auto during = readLines(path);
  ASSERT_GE(during.size(), 2u);
  EXPECT_EQ(during.size(), sent());
  EXPECT_NE(during.front().find("\"Damage\""), std::string::npos);
  EXPECT_NE(during.back().find("\"GameStart\""), std::string::npos);
  // No frame passes between these ten sends, so the last lines may not be on disk until the trace
  // is destroyed.
  for (int i = 0; i < 10; ++i) EventManager::Send(GameEvent::EndAnchor);
  // Must be read before the reset below, since the counters go away with the trace object.
  const size_t total = sent();
  trace.reset();
  const auto after = readLines(path);
  ASSERT_EQ(after.size(), total);
  EXPECT_EQ(after.size(), during.size() + 10);
  EXPECT_NE(after.back().find("\"EndAnchor\""), std::string::npos);
  std::filesystem::remove(path);
}

}  // namespace
