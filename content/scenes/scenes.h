#pragma once
// The scenes of the game, registered by build index.
namespace eng {
class Engine;
}

namespace content {

constexpr int kGameScene = 0;
constexpr int kBootScene = 100;  // holds only Dummy, which loads the game scene

// Registers every scene and template of the game with the engine.
void registerAll(eng::Engine& e);

}  // namespace content
