// The report's view of the progression: the area the generator is building and the background it shows, and
// the stage map when it is open (mode, reached slots, whether the clear production runs).
#include "content/scenes/report.h"

#include <array>

#include "engine/core/engine.h"
#include "game/menu/map_controller.h"
#include "game/stage/bg_controller.h"
#include "game/stage/stage_object_manager.h"

namespace content {

void progressReport(eng::Engine& e, nlohmann::json& game) {
  if (auto* s = e.findObjectOfType<game::StageObjectManager>()) {
    // The area being generated and its template folder: which stage's field is being laid out.
    const int area = s->mStageListNum;
    game["area"] = area;
    if (area >= 0 && size_t(area) < s->mStargeParamList.size())
      game["areaName"] = s->mStargeParamList[size_t(area)].BGName;
  }
  if (auto* bg = e.findObjectOfType<game::BGController>()) game["background"] = bg->OldFolderName;
  if (auto* map = e.findObjectOfType<game::MapController>()) {
    // A slot shows as reached by its reached look, or, for the stages the clear production has opened since
    // the map was set up, by its opening effect (stage n of the row shown: "Mapopen_Effect_" + n).
    constexpr int kRow = game::MapController::kRowStages;
    std::array<bool, kRow> shown{};
    if (game::MapPlanetImage* img = map->mPlanetImage.get())
      for (size_t i = 0; i < img->mOnImageList.size() && i < shown.size(); ++i)
        if (eng::GameObject* o = img->mOnImageList[i].get(); o && o->activeInHierarchy()) shown[i] = true;
    if (eng::GameObject* fx = map->mEffectObject.get()) {
      const int offset = map->IsNormalMode() ? 0 : kRow;
      for (int slot = 1; slot <= kRow; ++slot)
        if (eng::GameObject* o = fx->find(game::TwoDigitName("Mapopen_Effect_", offset + slot));
            o && o->activeInHierarchy())
          shown[size_t(slot - 1)] = true;
    }
    nlohmann::json reached = nlohmann::json::array();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i]) reached.push_back(int(i) + 1);
    game["map"] = {{"normal", map->IsNormalMode()},
                   {"production", map->IsMapClearProduction()},
                   {"reached", std::move(reached)}};
  }
}

}  // namespace content
