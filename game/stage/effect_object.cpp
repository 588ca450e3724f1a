/*
 * Collects the effect's particle systems at creation and checks them every update, destroying the
 * object when none is alive.
 */
#include "game/stage/effect_object.h"

#include "engine/core/component_walk.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

namespace game {

void EffectObject::onCreate() {
  ParticleList.clear();
  size_t n = 0;
  // Counted first so that the list is allocated once at its final size.
  eng::forEachInChildren<eng::ParticleSystem>(gameObject(), [&](eng::ParticleSystem&) { ++n; }, true);
  ParticleList.reserve(n);
  eng::forEachInChildren<eng::ParticleSystem>(
      gameObject(), [&](eng::ParticleSystem& p) { ParticleList.push_back(&p); }, true);
}

void EffectObject::update() {
  int playing = int(ParticleList.size());
  // A particle system that is gone plays nothing any more.
  for (auto& r : ParticleList)
    if (eng::ParticleSystem* p = r.get(); !p || !p->isAlive()) --playing;
  // An effect without particle systems goes on its first update.
  if (playing <= 0) engine().destroy(&gameObject());
}

}  // namespace game
