/*
 * Answers leaderboard calls with log lines, counting each report and running its callback before
 * report() returns, so callers must expect that re-entry.
 */
#include "engine/services/leaderboard.h"

#include <string>

#include "engine/core/log.h"

namespace eng {

void LocalLeaderboard::show() { log::info("leaderboard: not signed in, nothing to show"); }

void LocalLeaderboard::report(std::int64_t score, std::string_view boardId, Callback done) {
  ++reports_;
  log::info("leaderboard: not signed in, score " + std::to_string(score) + " for \"" + std::string(boardId) +
            "\" not reported");
  if (done) done(false);
}

}  // namespace eng
