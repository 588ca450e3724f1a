// The report's view of the progression: the area the generator is building and the background it shows, and
// the stage map when it is open (mode, reached slots, whether the clear production runs).
#include "content/scenes/report.h"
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
    nlohmann::json reached = nlohmann::json::array();
    if (game::MapPlanetImage* img = map->mPlanetImage.get())
      for (size_t i = 0; i < img->mOnImageList.size(); ++i)
        if (eng::GameObject* o = img->mOnImageList[i].get(); o && o->activeInHierarchy()) reached.push_back(int(i) + 1);
    game["map"] = {{"normal", map->IsNormalMode()},
                   {"production", map->IsMapClearProduction()},
                   {"reached", std::move(reached)}};
  }
}

}  // namespace content
