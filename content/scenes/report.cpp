#include "content/scenes/report.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/picking.h"
#include "game/runend/result_manager.h"

namespace content {
namespace {

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Where a tap must land to hit each active pick collider, in screen pixels of the main camera (the one the
// touch input casts its rays from). Lets a test from outside press any menu button by name.
nlohmann::json pickTargets(eng::Engine& e) {
  nlohmann::json out = nlohmann::json::object();
  const eng::Camera* cam = eng::Camera::main(e);
  if (!cam) return out;
  for (auto* c : e.findObjectsOfType<eng::Collider3D>()) {
    if (!c->enabled()) continue;
    const eng::Vec2 s = cam->worldToScreen(c->gameObject().position());
    out[c->gameObject().name()] = {round3(s.x), round3(s.y)};
  }
  return out;
}

}  // namespace

void fillReport(eng::Engine& e, nlohmann::json& game) {
  game["scene"] = e.sceneIndex();
  if (game::ResultManager::LastScore >= 0) game["resultScore"] = game::ResultManager::LastScore;
  game["pickTargets"] = pickTargets(e);
}

}  // namespace content
