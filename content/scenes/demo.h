#pragma once
// A scene that shows every engine piece at work, away from the game's rules: a swing on a rigid rope that a
// tap re-anchors, a star that bursts when touched, a bumper planet, scrolling sky layers. `--demo` opens it.
namespace eng {
class Engine;
}

namespace content {

constexpr int kDemoScene = 90;

void registerDemoScene(eng::Engine& e);

}  // namespace content
