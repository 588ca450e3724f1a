#include "content/scenes/scenes.h"
#include "engine/core/engine.h"

namespace content {

// The swing's pieces (character, marker, rope, sweep, walls) are scene objects of the play field, and the hit
// effects the character spawns are field templates, so the swing has no templates of its own.
void registerSwingPrefabs(eng::Engine& e) { (void)e; }

}  // namespace content
