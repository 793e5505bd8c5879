// RoadPiece: one piece of road as its meshes are built: its samples, its ends, its cross-section
// and the colors of each step along it.
#pragma once

#include "game/course/CoursePath.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

constexpr float kKerb = 0.45f;      // m of kerb at each edge of the surface
constexpr float kBarrierT = 0.4f;   // m of barrier thickness

// The piece, its stretch of the center-line and how it meets its neighbours.
struct RoadPiece {
    const CourseDesc& course;
    const CoursePath& path;
    const PieceDesc& piece;
    PieceSpan span;
    std::vector<CenterSample> s;   // the center-line samples of the piece, first to last
    bool prevGap = false;
    bool nextGap = false;
    bool firstPiece = false;
    bool lastPiece = false;
    bool kicker = false;           // ends climbing into a gap: its last metres get warning stripes
    float H = 0.0f;                // barrier height, m
    float T = 0.0f;                // deck thickness, m

    // The road stops at this end (0 start, 1 end): at a gap or at the course's own end.
    bool openEnd(int end) const { return end == 0 ? (prevGap || firstPiece) : (nextGap || lastPiece); }
};

// A point of the cross-section at sample `c`: `x` m to the right, `y` m above the surface.
inline glm::vec3 edge(const CenterSample& c, float x, float y) { return c.position + c.right * x + c.up * y; }

// The colors of step i (samples i to i + 1), chosen by the step's mid distance so that each band
// starts and ends on a sample.
struct StepLook {
    glm::vec4 asphalt{1.0f};
    glm::vec4 kerb{1.0f};
    glm::vec4 barrier{1.0f};
    bool dash = false;  // a center line dash is painted on this step
};
StepLook stepLook(const RoadPiece& r, std::size_t i);

}  // namespace game
