#pragma once
// Watches the game-event bus for the program's report and its --trace file.
#include <array>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/object_base.h"

namespace game {

class GameTrace {
 public:
  explicit GameTrace(eng::Engine& e) : engine_(e) {}
  ~GameTrace();
  GameTrace(const GameTrace&) = delete;
  GameTrace& operator=(const GameTrace&) = delete;

  // Starts observing every Send; with a path, also writes one JSON line per event sent.
  bool install(const std::string& tracePath, std::string& error);
  const std::array<long long, kGameEventCount>& counts() const { return counts_; }
  // The game's part of the report.
  void report(nlohmann::json& game) const;

 private:
  eng::Engine& engine_;
  static constexpr long long kFlushFrames = 60;
  std::FILE* file_ = nullptr;
  long long lastFlushFrame_ = 0;
  std::array<long long, kGameEventCount> counts_{};
};

}  // namespace game
