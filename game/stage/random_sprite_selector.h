#pragma once
// Gives each copy of a template one of several looks, drawn from the game's seeded random source so a run
// replays exactly (the test field places many copies of one planet template).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class RandomSpriteSelector : public eng::Component {
 public:
  ENG_CLONEABLE(RandomSpriteSelector)
  struct Look {
    std::string sprite;
    eng::Vec2 size{1, 1};
  };
  std::vector<Look> Looks;

  void onCreate() override;
};

}  // namespace game
