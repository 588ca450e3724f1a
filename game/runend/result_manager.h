#pragma once
// Books a finished run and runs the result screen (completed by the result issue).
#include <cstdint>

#include "game/core/object_base.h"

namespace game {

class ResultManager : public MySingletonObjectBase<ResultManager> {
 public:
  static void InitData(std::int64_t score, std::int64_t coins, std::int64_t starPiece, eng::GameObject* menu);
  static inline std::int64_t LastScore = -1;  // what the last InitData booked, for the report
};

}  // namespace game
