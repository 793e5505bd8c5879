// Ship: the "ship" resource, a cargo ship that sails into view beside the course of levels 3 and 9.
#pragma once

#include "engine/core/Fwd.h"

namespace game {

// Builds the ship under `parent`, placed where the level's course asks for it (its "ship" entry),
// else in the sea beside the road ahead of the start. Returns the ship's root.
engine::Object* buildShip(engine::Scene& scene, engine::Object* parent);

}  // namespace game
