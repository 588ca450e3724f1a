#include "tools/autoplay/auto_player.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/physics/picking.h"
#include "game/menu/tutorial_manager.h"

namespace autoplay {

AutoPlayer::AutoPlayer(eng::Engine& e, PlannerTuning t) : e_(e), planner_(t) {
  // A press on a menu object (the pause button, a title button) never swings, and may pause the game.
  planner_.pressable = [this](eng::Vec2 p) {
    return !eng::Picking::raycast(e_, {p.x, p.y, -1000.f}, {0, 0, 1}, 2000.f);
  };
  planner_.note = [](const std::string& s) { eng::log::info("autoplay " + s); };
}

bool AutoPlayer::offerTap(const FieldView& v, eng::PointerSample& out) {
  if (tapUntil_ >= v.frame) {
    out = {true, tapAt_};
    return true;
  }
  if (!v.valid || v.inputOpen || v.lives > 0) {
    offerSeen_ = -1;
    return false;
  }
  eng::GameObject* menu = e_.find("ContinueMenu");
  const eng::Camera* cam = eng::Camera::main(e_);
  if (!menu || !cam) {
    offerSeen_ = -1;
    return false;
  }
  if (offerSeen_ < 0) offerSeen_ = v.frame;
  // A moment to read the offer (the buttons open after a short guard), and one tap at a time.
  if (v.frame - offerSeen_ < 45 || v.frame < nextTap_) return false;
  // The coin buttons of the three prices share a name; only the one for this price is shown.
  for (const char* name : {"Coin_Button_on", "Ads_Button_on"})
    for (eng::GameObject* b : menu->children()) {
      if (b->name() != name || !b->activeInHierarchy()) continue;
      const eng::Vec2 px = cam->worldToScreen(b->position());
      tapAt_ = {std::round(px.x), std::round(px.y)};
      tapUntil_ = v.frame + 2;
      nextTap_ = v.frame + 120;
      if (planner_.note) planner_.note(std::string("continue with ") + name);
      out = {true, tapAt_};
      return true;
    }
  return false;
}

bool AutoPlayer::hintTap(const FieldView& v, eng::PointerSample& out) {
  const game::TutorialManager* t = game::TutorialManager::InstanceOrNull();
  if (!(e_.time().timeScale == 0.f && t && t->IsTutorialMode && t->IsCloseTutorialDispObject)) return false;
  // It takes a new press: a finger still down from before is lifted for a frame first. The press also starts a
  // swing, so it lands where the planner aims.
  out = {false, last_.position};
  if (last_.pressed) return true;
  if (const eng::Camera* cam = eng::Camera::main(e_)) {
    const Touch aim = planner_.step(v);
    const eng::Vec2 px = cam->worldToScreen({aim.world.x, aim.world.y, 0});
    out = {true, {std::round(px.x), std::round(px.y)}};
  }
  return true;
}

eng::PointerSample AutoPlayer::sample(long long) {
  const FieldView& v = reader_.read(e_);
  eng::PointerSample tap;
  if (hintTap(v, tap)) {
    last_ = tap;
    return last_;
  }
  if (offerTap(v, tap)) {
    last_ = tap;
    return last_;
  }
  const Touch t = planner_.step(v);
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
