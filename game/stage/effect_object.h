#pragma once
// Sits on the root of a one-shot particle effect and removes the effect once all its particle systems stopped.
#include <vector>

#include "game/core/object_base.h"

namespace eng {
class ParticleSystem;
}

namespace game {

class EffectObject : public MyObjectBase<EffectObject> {
 public:
  std::vector<eng::Ref<eng::ParticleSystem>> ParticleList;

  void onCreate() override;
  void update() override;
};

}  // namespace game
