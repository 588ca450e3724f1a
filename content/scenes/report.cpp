#include "content/scenes/report.h"

#include "content/scenes/play_stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/picking.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/damage_base.h"
#include "game/input/user_controller.h"
#include "game/life/life.h"
#include "game/menu/hints_controller.h"
#include "game/menu/tutorial_manager.h"
#include "game/runend/result_manager.h"
#include "game/score/counters.h"
#include "game/sound/sound_manager.h"
#include "game/stage/coin_object.h"
#include "game/stage/planet_object.h"
#include "game/swing/player_anchor.h"
#include "game/swing/user_camera.h"
#include "game/swing/user_character.h"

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

// The touch input's blocking state.
void inputReport(nlohmann::json& game) {
  if (game::UserController* u = game::UserController::InstanceOrNull()) {
    static const char* status[] = {"Wait", "GameStart", "Menu"};
    game["StartPlayGameStatus"] = status[int(u->StartPlayGameStatus)];
    game["NotControl"] = u->NotControl;
    game["AllNotControl"] = u->AllNotControl;
  }
}

// The swing: where the character is, how fast she goes, whether the rope holds her, and the camera's height.
void swingReport(nlohmann::json& game) {
  if (game::UserCharacter* c = game::UserCharacter::InstanceOrNull()) {
    const eng::Vec3 p = c->Position();
    game["characterPos"] = {round3(p.x), round3(p.y)};
    if (eng::Rigidbody2D* rb = c->ObjectRigidbody2D()) {
      const eng::Vec2 v = rb->velocity();
      game["characterVel"] = {round3(v.x), round3(v.y)};
    }
    game::PlayerAnchor* a = game::PlayerAnchor::InstanceOrNull();
    const bool ropeSet = a && a->IsActiveOblect();
    game["ropeSet"] = ropeSet;
    eng::DistanceJoint2D* j = c->gameObject().getComponent<eng::DistanceJoint2D>();
    if (ropeSet && j) {
      game["ropeLength"] = round3(j->distance);
      game["ropeActualLength"] = round3(j->currentLength());  // 0 while the physics has made no joint yet
    }
  }
  if (game::UserCamera* cam = game::UserCamera::InstanceOrNull())
    game["cameraY"] = round3(cam->gameObject().position().y);
}

// The field: score, coins, lives, and every planet, hazard and coin under the map root with where it is (world
// units and main-camera pixels), so a test from outside can find a planet and aim at it.
void fieldReport(eng::Engine& e, nlohmann::json& game) {
  if (auto* s = game::StarCounter::InstanceOrNull()) game["score"] = s->Count;
  if (auto* c = game::CoinCounter::InstanceOrNull()) game["coins"] = c->Count;
  game["lives"] = game::Life::Count();
  nlohmann::json field = nlohmann::json::array();
  eng::GameObject* root = e.findWithTag("MapRoot");
  const eng::Camera* cam = eng::Camera::main(e);
  std::vector<eng::GameObject*> items;
  if (root) {
    for (auto* d : root->getComponentsInChildren<game::DamageBase>()) items.push_back(&d->gameObject());
    for (auto* c : root->getComponentsInChildren<game::CoinObject>()) items.push_back(&c->gameObject());
  }
  for (eng::GameObject* o : items) {
    const eng::Vec3 p = o->position();
    const eng::Vec3 sc = o->lossyScale();
    nlohmann::json j = {{"name", o->name()},
                        {"tag", o->tag()},
                        {"position", {round3(p.x), round3(p.y), round3(p.z)}},
                        {"scale", {round3(sc.x), round3(sc.y), round3(sc.z)}}};
    if (auto* planet = o->getComponent<game::PlanetObject>())
      j["radius"] = round3(planet->DamageCollidHigh * std::max(std::fabs(sc.x), std::fabs(sc.y)));
    if (cam) {
      const eng::Vec2 px = cam->worldToScreen(p);
      j["screen"] = {round3(px.x), round3(px.y)};
    }
    field.push_back(std::move(j));
  }
  game["field"] = std::move(field);
}

}  // namespace

void fillReport(eng::Engine& e, nlohmann::json& game) {
  game["scene"] = e.sceneIndex();
  if (game::ResultManager::LastScore >= 0) game["resultScore"] = game::ResultManager::LastScore;
  game["pickTargets"] = pickTargets(e);
  // The volumes the music and the effects sources play at (the sound switches applied).
  if (game::SoundManager* s = game::SoundManager::InstanceOrNull()) {
    const eng::AudioSource* music = s->BGMSource.get();
    const eng::AudioSource* effects = s->SESource.get();
    game["soundVolumes"] = {{"music", music ? round3(music->volume()) : -1.0},
                            {"effects", effects ? round3(effects->volume()) : -1.0}};
  }
  if (const auto* hints = e.findObjectOfType<game::HintsController>()) game["hintsPage"] = hints->mNowPage;
  if (const auto* t = game::TutorialManager::InstanceOrNull())
    game["tutorial"] = {{"mode", t->IsTutorialMode},
                        {"stage", t->IsTutorialStage},
                        {"hintsShown", t->TutorialToken},
                        {"timeScale", round3(e.time().timeScale)}};
  swingReport(game);
  fieldReport(e, game);
  inputReport(game);
  stageReport(game);
  if (PlayStats* p = PlayStats::InstanceOrNull()) p->report(game["play"]);
  progressReport(e, game);
}

}  // namespace content
