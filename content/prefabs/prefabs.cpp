/*
 * Gathers the prefab groups' template registrations into one call, all made on the same engine.
 */
#include "content/scenes/scenes.h"
#include "engine/core/engine.h"

namespace content {

void registerPrefabs(eng::Engine& e) {
  registerSwingPrefabs(e);
  registerFieldPrefabs(e);
  registerResultPrefabs(e);
  registerStagePrefabs(e);
  registerMenuPrefabs(e);
  registerProgressPrefabs(e);
}

}  // namespace content
