// RoadVisualMesh: the drawn deck, surface and barriers of a piece of road, on rows that span
// several center-line samples where the road is straight enough (the collision mesh keeps every
// sample).
#pragma once

#include "engine/render/MeshBuilder.h"
#include "game/scenes/RoadPiece.h"

namespace game {

// Mesh part 0 (deck, surface, center line, end faces), then a new part 1 (barriers). Faces that
// share an edge share rows: the surface strips one set, the barriers with the deck's underside
// and sides another, the floating center line its own. Where the first two meet they overlap
// instead: the kerbs reach 3 cm past the surface's edge, a barrier's inner face 3 cm below it.
// `tolerance` m as for keptRows; negative keeps every sample.
void addRoadVisual(engine::MeshBuilder& b, const RoadPiece& r, float tolerance);

}  // namespace game
