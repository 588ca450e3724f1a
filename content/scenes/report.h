#pragma once
// The game's part of the program's --report: what a test from outside needs to see of a run.
#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace content {

void fillReport(eng::Engine& e, nlohmann::json& game);
// The stage being generated, the background, and the stage map when it is open.
void progressReport(eng::Engine& e, nlohmann::json& game);

}  // namespace content
