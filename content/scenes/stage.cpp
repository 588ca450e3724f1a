// The stage field: the stage generator with its area list from data/stages.json, and the background (a fixed
// camera of its own behind the play field, the background sets under "MapBGRoot" and the drifting star layers).
// A list that fails to load keeps the self-contained test field in its place.
#include <cstdio>
#include <string>

#include "content/build_helpers.h"
#include "content/data/table_cache.h"
#include "content/scenes/scenes.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/bg_controller.h"
#include "game/stage/map_bg_object.h"
#include "game/stage/map_object_manager.h"
#include "game/stage/stage_object_manager.h"

namespace content {
namespace {

// The background has its own layer and camera: it stays put while the main camera climbs, so the layers'
// heights and their wrap are screen heights.
constexpr int kLayerBG = 8;
constexpr int kBGSetCount = 6;
// One tile per layer row is a screen tall (the picture's 9:16 at 14 units wide); four rows make the 96-unit
// cycle of the layers' wrap. Rows butt edge to edge: an overlap would double the translucent clouds in a band,
// and the seam a wrap's last step leaves is under a pixel for the slow layers (stars hide it on the fast one).
constexpr float kTileSpacing = 24.f;
constexpr float kTileHeight = 24.f;
constexpr float kWidth = 14.f;
// The sky fills the picture exactly (540x960 px at 540/14 px per unit), so it is drawn unscaled.
constexpr float kScreenHeight = kWidth * 960.f / 540.f;

eng::GameObject* bgObject(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Vec3 pos) {
  eng::GameObject* o = node(e, parent, name, pos);
  o->setLayer(kLayerBG);
  return o;
}

void buildLayer(eng::Engine& e, eng::GameObject* parent, const char* tag, const char* art, float z, float alpha,
                bool flip, int order) {
  for (int i = 0; i < 4; ++i) {
    eng::GameObject* tile = bgObject(e, std::string(tag) + "_" + std::to_string(i), parent,
                                     {0, -kTileSpacing + kTileSpacing * float(i), z});
    tile->setTag(tag);
    auto* r = sprite(*tile, art, {kWidth, kTileHeight}, order);
    r->color.a = alpha;
    r->flipX = flip;
    tile->addComponent<game::MapBGObject>();
  }
}

void buildBackground(eng::Engine& e) {
  if (eng::GameObject* main = e.find("Main Camera"))
    if (auto* cam = main->getComponent<eng::Camera>()) {
      cam->clearColor = false;  // the background camera below has cleared and drawn the sky
      cam->cullingMask &= ~(1u << kLayerBG);
    }
  eng::GameObject* bgCam = e.createObject("BGCamera");
  bgCam->setLocalPosition({0, 0, -10});
  auto* cam = bgCam->addComponent<eng::Camera>();
  cam->depth = -1;
  cam->clearColor = true;
  cam->background = eng::Color::rgba8(8, 10, 34);
  cam->cullingMask = 1u << kLayerBG;

  eng::GameObject* root = bgObject(e, "MapBGRoot", nullptr, {0, 0, 60});
  root->setTag("MapBGRoot");
  eng::GameObject* first = nullptr;
  for (int i = 1; i <= kBGSetCount; ++i) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", i);
    const std::string n(digits);
    eng::GameObject* set = bgObject(e, "BG" + n, root, {0, 0, 0});
    eng::GameObject* sky = bgObject(e, "Sky", set, {0, 0, 0});
    sky->addComponent<eng::SpriteRenderer>("bg/sky_" + n, eng::Vec2{kWidth, kScreenHeight})->sortingOrder = -100;
    if (i == 1) first = set;
    else set->setActive(false);
  }

  eng::GameObject* layers = bgObject(e, "MapBGLayers", nullptr, {0, 0, 0});
  buildLayer(e, layers, "MapBGBack", "bg/stars_far", 56, 0.9f, false, -90);
  buildLayer(e, layers, "MapBGMiddle", "bg/nebula", 54, 0.55f, false, -89);
  buildLayer(e, layers, "MapBGFront", "bg/stars_near", 50, 0.8f, false, -87);

  eng::GameObject* ctl = e.createObject("BGController");
  ctl->addComponent<game::BGController>()->mStarge1Object = first;
}

}  // namespace

void buildStage(eng::Engine& e) {
  buildBackground(e);

  const char* file = "data/stages.json";
  const std::string path = e.resources().findFile("data/stages", ".json");
  StageTable missing;
  if (path.empty()) missing.errors.push_back(std::string(file) + ": is missing");
  const StageTable& table = path.empty() ? missing : cachedStageTable(path, file);
  for (const std::string& w : table.warnings) eng::log::warn(w);
  if (!table.ok()) {
    // A table from outside the code: said on every start, not only with the game's log on.
    for (const std::string& err : table.errors) eng::log::warn(err);
    eng::log::warn(std::string(file) + ": refused; the test field is used instead");
    return;
  }
  // The generator replaces the test field.
  for (auto* m : e.findObjectsOfType<game::MapObjectManager>(true)) e.destroy(m);
  eng::GameObject* o = e.createObject("StageObjectManager");
  auto* stage = o->addComponent<game::StageObjectManager>();
  stage->mStargeParamList = table.areas;
  // An ordinary run starts its first layout at the height it always had (the tutorial manager's 5 less 5); the
  // guided run 45 higher, above its own planets.
  stage->mStartMarkerPosY = -5;
}

}  // namespace content
