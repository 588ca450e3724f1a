#pragma once
// Books a finished run into the save data: the score, coins, stars, total score, high score and play count.
#include <cstdint>

#include "game/core/object_base.h"
#include "game/runend/result_share.h"

namespace game {

class ResultManager : public MySingletonObjectBase<ResultManager> {
 public:
  static constexpr int kMaxPlayCount = 9999;

  static void InitData(std::int64_t score, std::int64_t coins, std::int64_t starPiece, eng::GameObject* menu);
  static inline std::int64_t LastScore = -1;  // what the last InitData booked, for the report
  static inline bool IsHighScore = false;     // the last booked run beat the stored high score
  // The share photo of the last booked run, once taken: a result rebuilt after the options or hints shows it
  // at once instead of photographing itself again.
  static inline RuntimeSprite BookedShot;
};

}  // namespace game
