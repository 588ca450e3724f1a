// What the first game-scene build would otherwise do for the first time in the process, done before the first
// frame: the data tables are read and checked, every template is built (with waiting copies of those play
// spawns), the stage generator's template tables are made and the sound clips are opened, so a scene build only
// instantiates.
#include <string>
#include <string_view>
#include <vector>

#include "content/data/table_cache.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/pool.h"
#include "engine/render/render_component.h"
#include "game/core/event_manager.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage_object_manager.h"

namespace content {

void loadAhead(eng::Engine& e) {
  eng::Resources& res = e.resources();
  // Silent when the file is missing or bad: the scene build says so, as it always has.
  const StageTable* stages = nullptr;
  if (res.fileExists("data/stages", ".json"))
    stages = &cachedStageTable(res.findFile("data/stages", ".json"), "data/stages.json");
  if (res.fileExists("data/gamesetting", ".json")) primeGamesetting(res.findFile("data/gamesetting", ".json"));
  if (res.fileExists("data/clear_bonus", ".json")) primeMilestones(e);
  e.classIndex().learnListed();
  const std::vector<std::string> paths = res.templatePaths("");
  for (const std::string& path : paths) {
    eng::GameObject* t = res.loadTemplate(path);
    // What play spawns and removes all the time (the field, stars, pop-ups, effects): copies made now, so that
    // play reuses them instead of allocating while the field fills up.
    const bool spawned = path.starts_with("prefab/Stage") || path.starts_with("prefab/common/") ||
                         path.starts_with("Effect/");
    if (t && spawned) e.reserveCopies(*t, eng::Engine::kParkedPerShape);
    // A menu panel is copied when it opens: one copy made now, so that the first opening (the stage map is a few
    // hundred objects) only revives it, and each closing parks it again for the next.
    if (t && path.starts_with("prefab/Menu/")) e.reserveCopies(*t, 1);
  }
  // Every folder's list of templates, as the stage generator asks for them (its areas name their folders).
  std::string_view folder;
  for (const std::string& path : paths) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || std::string_view(path).substr(0, slash) == folder) continue;
    folder = std::string_view(path).substr(0, slash);
    (void)res.loadAllTemplates(folder);
  }
  // The stage generator's tables of those lists, which its first start takes over, and the event bus's lists.
  if (stages && stages->ok()) game::StageObjectManager::PrepareTables(e, stages->areas);
  game::EventManager::ReserveAhead();
  // The sound manager's clips: opening 46 files is most of what its first frame would cost.
  if (auto* audio = e.service<eng::Audio>()) {
    using game::SoundManager;
    for (int i = 0; i < SoundManager::kBGMCount; ++i)
      (void)audio->loadClip(std::string("sound/") + SoundManager::BGMFileName(SoundManager::BGM(i)));
    for (int i = 0; i < SoundManager::kSECount; ++i)
      (void)audio->loadClip(std::string("sound/") + SoundManager::SEFileName(SoundManager::SE(i)));
  }
  // The scenes' renderers: the game scene has a few hundred, the stage map and the field's copies more.
  eng::RenderComponent::reserveMore(4096);
  // Room for the first build's shared owners (each object and component it makes or reuses takes one).
  eng::detail::reserveOwners(1024);
  // Last, so that nothing above uses it up: the first game-scene build and the first stage map grow the heap
  // by about 1 MB between them.
  eng::pool::reserveHeap(2 << 20);
  eng::pool::warmCode();
}

}  // namespace content
