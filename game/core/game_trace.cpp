#include "game/core/game_trace.h"

#include "game/core/event_manager.h"

namespace game {

GameTrace::~GameTrace() {
  EventManager::SetSendObserver(nullptr);
  if (file_) std::fclose(file_);
}

bool GameTrace::install(const std::string& tracePath, std::string& error) {
  if (!tracePath.empty()) {
    file_ = std::fopen(tracePath.c_str(), "w");
    if (!file_) {
      error = "cannot write the trace file " + tracePath;
      return false;
    }
  }
  EventManager::SetSendObserver([this](GameEvent ev, GameEventArgs*, const std::source_location& where) {
    ++counts_[size_t(ev)];
    if (file_) {
      std::fprintf(file_, "{\"frame\": %lld, \"event\": \"%s\", \"at\": \"%s:%u\"}\n", engine_.sceneFrame(),
                   gameEventName(ev), EventManager::SourcePath(where.file_name()), unsigned(where.line()));
      // Buffered, with no write per line: out when the buffer fills, at exit, and with the first line a second
      // or more after the last write, so a crash loses at most about a second of lines.
      const long long now = engine_.time().frameCount;
      if (now - lastFlushFrame_ >= kFlushFrames) {
        std::fflush(file_);
        lastFlushFrame_ = now;
      }
    }
  });
  return true;
}

void GameTrace::report(nlohmann::json& game) const {
  nlohmann::json events = nlohmann::json::object();
  for (int i = 0; i < kGameEventCount; ++i) events[gameEventName(GameEvent(i))] = counts_[size_t(i)];
  game["events"] = events;
  game["timeScale"] = engine_.time().timeScale;
  game["sceneFrame"] = engine_.sceneFrame();
}

}  // namespace game
