#pragma once
// Starting the enter animations of a panel element, as the progression screens do for their marks and talks.
namespace eng {
class GameObject;
}

namespace game {

// Restarts, from its first step, every enter animation in the subtree of `obj` (active ones only).
void RestartEnterAnimations(eng::GameObject& obj);
// Starts every enter animation in the subtree of `obj` where it stands.
void PlayEnterAnimations(eng::GameObject& obj);

}  // namespace game
