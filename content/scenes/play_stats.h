#pragma once
// What a run did, for the report and the playtest table: combos, hits by what caused them, continues and the
// frames of the game overs. It only watches the game; nothing reads it back.
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "game/core/object_base.h"

namespace content {

class PlayStats : public game::MySingletonObjectBase<PlayStats> {
 public:
  enum Cause { Planet, Gimmick, Meteor, PenaltyMeteor, Other, kCauseCount };
  static const char* causeName(Cause c);

  long long clears = 0;               // planets cleared
  long long comboClears = 0;          // clears that were the second or later of their anchor
  long long combos = 0;               // anchors that cleared two planets or more
  int bestCombo = 0;                  // most clears on one anchor
  std::array<int, 3> combosBySize{};  // anchors with 2, 3, and 4 or more clears
  std::array<int, kCauseCount> hits{};
  int gameOvers = 0;
  int continues = 0;
  long long firstGameOverFrame = -1, lastGameOverFrame = -1;  // scene frames
  long long playFrames = 0;      // frames from the first touch on, without the game-over stretches and pauses
  long long wallFrames = 0;      // frames in contact with a side wall
  long long longestWallPin = 0;  // longest unbroken wall contact, frames

  void Damage(game::GameEventArgs* e) override;
  void Damaged(game::GameEventArgs* e) override;
  void GameOver(game::GameEventArgs* e) override;
  void StartSetAnchor(game::GameEventArgs* e) override;
  void HitWallEnter(game::GameEventArgs* e) override;
  void lateUpdate() override;

  void report(nlohmann::json& out) const;

 private:
  void closeChain();
  Cause pendingCause_ = Other;
  int pendingHits_ = 0;
  long long chain_ = 0;  // clears on the current anchor so far
  bool started_ = false;
  bool down_ = false;  // between a game over and the continue
  bool wallThisFrame_ = false;
  long long wallStreak_ = 0;
};

// The run's place in the stage sequence: stage number (1-based, within its loop), loop, "normal" or "hard".
void stageReport(nlohmann::json& game);

}  // namespace content
