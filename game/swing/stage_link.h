#pragma once
// What the swing needs to know about the field's objects (planets and damaging objects), in one place. The field
// sits above the swing (it reads the hero and the anchor), so game/stage/stage_link.cpp answers these.
#include <string>

#include "game/core/object_base.h"

namespace game {

class DamageBase;

// Some planet under the "MapRoot" object turns rainbow if the character completes the current loop.
bool AnyPlanetChangesRainbowThisLoop(eng::Engine& e);
// The damage record of a contacted object: the DamageBase on its parent, else the one on the object itself.
DamageBase* DamageBaseOf(eng::GameObject* contacted);
// The DamageBase on exactly this object, or nullptr.
DamageBase* DamageBaseOn(eng::GameObject* o);
// Name of the object that carries the damage record ("" for none).
std::string DamageObjectName(DamageBase* d);

// The planet on an overlapping object or its children; false when there is none. Sets the planet's clear
// height (its upper edge, world y).
bool PlanetClearPosY(eng::GameObject* o, float& clearPosY);

// The background's scroll switch: on while the camera climbs.
void SetBGMove(bool on);
bool BGMoving();

}  // namespace game
