// RoadRows: which of a piece's center-line samples the road's visual mesh keeps as rows, so that a
// quad spans several samples where the road is straight enough and its colors do not change.
#pragma once

#include "game/scenes/RoadPiece.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace game {

// Whether every sample strictly between rows a and b lies within `tolerance` of the straight
// interpolation (by distance) between them, at the cross-section's extreme points: x at 0, at the
// kerbs' inner edges and at the barriers' outer faces, y at the deck's underside, the surface and
// the barriers' tops, each with its sample's own width, right and up vectors.
bool rowsSpan(const RoadPiece& r, std::size_t a, std::size_t b, float tolerance);

// The rows kept for one group of faces that share edges: the first and the last sample, and a
// greedy run from each kept row as far as every step in it has the same look as its first
// (`sameLook(first, step)`) and `rowsSpan` holds. A negative tolerance keeps every sample. The
// tolerance the game uses is kRoadRowTolerance (CourseMeshes.h): under half the 3 cm by which
// faces on different rows overlap where they meet.
std::vector<std::size_t> keptRows(const RoadPiece& r, float tolerance,
                                  const std::function<bool(std::size_t, std::size_t)>& sameLook);

}  // namespace game
