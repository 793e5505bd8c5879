// CoursePath: the course's center-line with a frame at every point, computed from its pieces.
#pragma once

#include "game/course/CourseDesc.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace game {

// One point of the center-line, on the road surface (or, over a gap, on the line a car flies).
struct CenterSample {
    float distance = 0.0f;          // m along the path, seen from above, from the path's start
    glm::vec3 position{0.0f};       // world, m
    glm::vec3 forward{0, 0, -1};    // unit, the way on, along the slope
    glm::vec3 right{1, 0, 0};       // unit, across the road surface (tilted by the bank)
    glm::vec3 up{0, 1, 0};          // unit, the road surface's normal
    float heading = 0.0f;           // degrees, compass-like: 0 along -Z, 90 along +X
    float pitch = 0.0f;             // degrees, + climbing
    float bank = 0.0f;              // degrees, + right edge down
    float width = 12.0f;            // m of road between the barriers
    float curvature = 0.0f;         // 1/m, + turning left
    int piece = 0;                  // index of the piece it lies on
    bool road = true;               // false over a jump gap

    glm::quat rotation() const;     // -Z forward, +Y up, +X right
    // A point on the road at `offset` m to the right and `height` m above the surface.
    glm::vec3 pointAt(float offset, float height = 0.0f) const;
};

// Where each piece starts and ends along the path.
struct PieceSpan {
    float start = 0.0f;  // m
    float end = 0.0f;    // m
};

class CoursePath {
public:
    CoursePath() = default;
    // Samples every piece at most `step` m apart (finer in curves, every 2 degrees of turn).
    explicit CoursePath(const CourseDesc& course, float step = 1.0f);

    const std::vector<CenterSample>& samples() const { return samples_; }
    const std::vector<PieceSpan>& spans() const { return spans_; }
    float length() const { return samples_.empty() ? 0.0f : samples_.back().distance; }
    bool empty() const { return samples_.empty(); }

    // The frame at `distance` m (clamped to the path), interpolated between samples.
    CenterSample at(float distance) const;
    // The distance of the center-line point nearest to `position`, searched near `hint` m when
    // it is not negative (a car that moves on keeps finding its own stretch, not a crossing one).
    float nearestDistance(const glm::vec3& position, float hint = -1.0f) const;
    // Index of the first sample at or after `distance`.
    std::size_t indexAt(float distance) const;

    // World pose of a placement: position and rotation (-Z along the path plus its heading).
    glm::vec3 placePosition(const Placement& place) const;
    glm::quat placeRotation(const Placement& place) const;

private:
    std::vector<CenterSample> samples_;
    std::vector<PieceSpan> spans_;
};

// Compass heading (degrees, 0 along -Z, 90 along +X) to a rotation about +Y, and back.
glm::quat headingRotation(float headingDegrees);
glm::vec3 headingDirection(float headingDegrees);

// Places where the road runs into another stretch of itself (two road samples closer than the
// sum of their half widths plus `clearance`, with less than `headroom` m of height between them,
// that are not neighbours along the path). Each pair is reported once, by the pieces involved.
struct PathClash {
    int pieceA = 0;
    int pieceB = 0;
    float distanceA = 0.0f;
    float distanceB = 0.0f;
};
std::vector<PathClash> findClashes(const CoursePath& path, float clearance = 2.0f, float headroom = 7.0f);

}  // namespace game
