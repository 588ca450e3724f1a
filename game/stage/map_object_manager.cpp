/*
 * Builds the field at scene start and drops meteors during the run. BuildField chains planets
 * upward, placing each relative to the one before and a coin around it. Then update counts a timer
 * down and spawns a meteor at each expiry, but only after StartSetAnchor and while the settings
 * allow meteors.
 */
#include "game/stage/map_object_manager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/core/common.h"
#include "game/data/gamesetting.h"
#include "game/stage/meteor_object.h"

namespace game {

namespace {
float distXY(eng::Vec3 a, eng::Vec3 b) { return Common::Magnitude(eng::Vec2{a.x - b.x, a.y - b.y}); }
}  // namespace

void MapObjectManager::StartSetAnchor(GameEventArgs*) { mMeteorStart = true; }

void MapObjectManager::onStart() {
  ObjectBaseCore::onStart();
  eng::Engine& e = engine();
  // Runs before BuildField so that nothing built there is caught by this tag search.
  for (eng::GameObject* o : e.findAllWithTag("DamageObject")) e.destroy(o);
  mMeteorObjectPrefab = e.resources().loadTemplate("prefab/common/MeteorObject");
  maproot = e.findWithTag("MapRoot");
  BuildField();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (gs) mMeteorTime = e.random().range(gs->MeteorFallTimeMin(), gs->MeteorFallTimeMax());
}

void MapObjectManager::BuildField() {
  eng::Engine& e = engine();
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  eng::GameObject* planet = e.resources().loadTemplate("prefab/Planettest");
  eng::GameObject* coin = e.resources().loadTemplate("prefab/common/Coin");
  if (!gs || !planet) return;
  eng::Random& rnd = e.random();
  const float size = gs->MapObjectSize();
  const float distMin = gs->MapObjectDistMin();
  const float distMax = gs->MapObjectDistMax();
  const float xMax = gs->MapObjectPosXMax();

  MapObjectList.clear();
  for (int i = 0; i < gs->MapObjectMax(); ++i) MapObjectList.push_back(e.instantiate(*planet, maproot.get()));

  for (size_t j = 1; j < MapObjectList.size(); ++j) {
    eng::GameObject* obj = MapObjectList[j].get();
    eng::GameObject* prev = MapObjectList[j - 1].get();
    eng::GameObject* prev2 = j >= 2 ? MapObjectList[j - 2].get() : nullptr;
    if (!obj || !prev) continue;
    // Up to 100 random tries for size and place; when none passes, the last one stands, so the
    // spacing is not guaranteed.
    for (int n = 0; n < 100; ++n) {
      const float s = rnd.range(gs->MapObjectSclMin(), gs->MapObjectSclMax());
      obj->setLocalScale({s, s, s});
      // An angle from 0 to PI points sideways or up, so the chain climbs.
      const float a = rnd.range(0.f, Common::PI);
      // Both radii plus the gap: scales 1 and 1.5 with size 2 and distMin 3 give 2 + 3 + 3 = 8.
      const float lo = s * size + prev->localScale().x * size + distMin;
      const float d = rnd.range(lo, lo + distMax);
      const eng::Vec3 p = prev->position();
      const eng::Vec3 pos{p.x + d * std::cos(a), p.y + d * std::sin(a), 0};
      obj->setPosition(pos);
      if (std::fabs(pos.x) < xMax) {
        if (prev2 && distXY(prev2->position(), pos) > s * size + size * prev2->localScale().x + 2 * distMin) break;
      } else if (n == 99) {
        // The last try is still outside the side limit, so the planet moves to x 0 at the same
        // height, without another spacing check.
        obj->setPosition({0, pos.y, pos.z});
      }
    }
    if (!coin) continue;
    eng::GameObject* c = e.instantiate(*coin, maproot.get());
    for (int n = 0; n < 100; ++n) {
      const float a = rnd.range(0.f, 2 * Common::PI);
      const float lo = obj->localScale().x + distMin;
      const float d = rnd.range(lo, lo + distMax);
      const eng::Vec3 p = obj->position();
      const eng::Vec3 pos{p.x + d * std::cos(a), p.y + d * std::sin(a), 0};
      c->setPosition(pos);
      if (std::fabs(pos.x) < xMax &&
          distXY(prev->position(), pos) > obj->localScale().x + size * prev->localScale().x + distMin)
        break;
    }
  }
  // The first planet is only the start of the chain; it goes after the others have been placed
  // against it.
  if (!MapObjectList.empty())
    if (eng::GameObject* first = MapObjectList.front().get()) e.destroy(first);
}

void MapObjectManager::update() {
  const Gamesetting* gs = Gamesetting::InstanceOrNull();
  if (!gs || !gs->IsMeteorFall() || !mMeteorStart) return;
  eng::Engine& e = engine();
  mMeteorTime -= e.time().deltaTime;
  if (mMeteorTime > 0) return;
  // Drawn again before the template check, so a missing template waits a full interval instead of
  // retrying every frame.
  mMeteorTime = e.random().range(gs->MeteorFallTimeMin(), gs->MeteorFallTimeMax());
  eng::GameObject* tmpl = mMeteorObjectPrefab.get();
  if (!tmpl) return;
  eng::GameObject* m = e.instantiate(*tmpl, maproot.get());
  if (auto* meteor = m->getComponentInChildren<MeteorObject>(true)) meteor->Initialize();
}

}  // namespace game
