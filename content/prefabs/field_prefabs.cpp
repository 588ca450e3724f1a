#include "content/scenes/scenes.h"
#include "engine/core/engine.h"

namespace content {

void registerFieldPrefabs(eng::Engine& e) { (void)e; }

}  // namespace content
