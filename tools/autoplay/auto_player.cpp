#include "tools/autoplay/auto_player.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/physics/picking.h"

namespace autoplay {

AutoPlayer::AutoPlayer(eng::Engine& e, PlannerTuning t) : e_(e), planner_(t) {
  // A press on a menu object (the pause button, a title button) never swings, and may pause the game.
  planner_.pressable = [this](eng::Vec2 p) {
    return !eng::Picking::raycast(e_, {p.x, p.y, -1000.f}, {0, 0, 1}, 2000.f);
  };
  planner_.note = [](const std::string& s) { eng::log::info("autoplay " + s); };
}

eng::PointerSample AutoPlayer::sample(long long) {
  const Touch t = planner_.step(reader_.read(e_));
  if (const eng::Camera* cam = eng::Camera::main(e_)) {
    // Only the press frame's position matters; while held the finger stays where it went down.
    // A finger lands on a whole pixel; that is also what a recording of the run keeps, so a replay matches.
    if (t.pressed && !last_.pressed) {
      const eng::Vec2 px = cam->worldToScreen({t.world.x, t.world.y, 0});
      last_.position = {std::round(px.x), std::round(px.y)};
    }
  }
  last_.pressed = t.pressed;
  return last_;
}

}  // namespace autoplay
