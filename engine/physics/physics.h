#pragma once
// Everything of the physics module: 2D bodies, colliders, joints and their world; 3D picking.
#include "engine/physics/collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/picking.h"
#include "engine/physics/rigidbody2d.h"
