#include "content/scenes/scenes.h"
#include "engine/core/engine.h"

namespace content {

void registerSwingPrefabs(eng::Engine& e) { (void)e; }

}  // namespace content
