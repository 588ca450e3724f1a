// The data tables: any text for the tuning file or the stage table loads, or is refused field by field, without
// a crash; every accepted stage-table number is finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/data/gamesetting_loader.h"
#include "content/data/stage_table_loader.h"
#include "engine/core/log.h"
#include "game/data/gamesetting.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stderr);  // every refused field is a warning line; millions of them here
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::Gamesetting g;
  content::loadGamesettingText(text, "fuzz", g);
  if (!std::isfinite(g.GravityScale()) || !std::isfinite(g.AnchorDistMax()) || !(g.AnchorDistMin() > 0)) std::abort();
  const content::StageTable t = content::loadStageTableText(text, "fuzz");
  for (const auto& a : t.areas)
    if (!std::isfinite(a.ObjectScaleMin) || !std::isfinite(a.ObjectScaleMax) || !std::isfinite(a.ObjectDistMin) ||
        !std::isfinite(a.MeteorSpdMax) || a.ObjectScaleMax > 10 || a.ObjectDistMax > 100)
      std::abort();
  return 0;
}
