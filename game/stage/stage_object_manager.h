#pragma once
// The stage generator's parameter record for one area. Meteors and the stop penalty read their timing, speed
// and size from it. (The generator itself builds on this class.)
#include <string>

#include "game/core/object_base.h"

namespace game {

class StageObjectManager : public MyObjectBase<StageObjectManager> {
 public:
  struct StargeParameter {
    int ObjectCount = 0;
    float ObjectScaleMin = 0;
    float ObjectScaleMax = 0;
    float ObjectDistMin = 0;
    float ObjectDistMax = 0;
    float ObjectPosXMax = 0;
    float MeteorTimeMin = 0;  // 0 or less: no meteors in this area
    float MeteorTimeMax = 0;
    float MeteorSpdMin = 0;
    float MeteorSpdMax = 0;
    float MeteorSizeMin = 0;
    float MeteorSizeMax = 0;
    int Coin = 0;  // percent chance of a coin beside each object
    std::string BGName = "BG1";
    std::string BGTexName = "BG01";
  };
};

}  // namespace game
