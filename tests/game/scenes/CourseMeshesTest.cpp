// The road the game builds along a course: it lies where the course path says, banks as the piece
// says, and leaves jump gaps empty.
#include "engine/render/MeshChecks.h"
#include "game/scenes/CourseMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {
namespace {

PieceDesc piece(PieceType type, float length, float turn = 0.0f, float bank = 0.0f) {
    PieceDesc p;
    p.type = type;
    p.length = length;
    p.turn = turn;
    p.bank = bank;
    if (type == PieceType::Curve) {
        p.radius = length / (std::abs(turn) * 3.14159265f / 180.0f);
        p.transition = 10.0f;
    }
    return p;
}

CourseDesc courseOf(std::vector<PieceDesc> pieces) {
    CourseDesc c;
    c.origin = {0.0f, 40.0f, 0.0f};
    c.roadWidth = 12.0f;
    for (auto& p : pieces) {
        p.width = c.roadWidth;
    }
    c.pieces = std::move(pieces);
    return c;
}

// How far from `point` along the line through it in direction `up` the road's collision surface
// lies (the nearest triangle the line meets), or infinity where the line meets none.
float surfaceGap(const RoadMesh& road, const glm::vec3& point, const glm::vec3& up) {
    float best = std::numeric_limits<float>::infinity();
    const auto& v = road.collisionVertices;
    const auto& ix = road.collisionIndices;
    for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
        const glm::vec3 a = v[ix[i]], b = v[ix[i + 1]], c = v[ix[i + 2]];
        const glm::vec3 e1 = b - a, e2 = c - a;
        const glm::vec3 p = glm::cross(up, e2);
        const float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-8f) continue;
        const glm::vec3 t = point - a;
        const float u = glm::dot(t, p) / det;
        const glm::vec3 q = glm::cross(t, e1);
        const float w = glm::dot(up, q) / det;
        if (u < 0.0f || w < 0.0f || u + w > 1.0f) continue;
        best = std::min(best, std::abs(glm::dot(e2, q) / det));
    }
    return best;
}

TEST(CourseMeshes, TheDrivenSurfaceFollowsThePathAtBothEdges) {
    struct Case {
        const char* what;
        PieceDesc piece;
    };
    const Case cases[] = {
        {"straight", piece(PieceType::Straight, 60.0f)},
        {"left curve", piece(PieceType::Curve, 80.0f, 90.0f)},
        {"right curve banked", piece(PieceType::Curve, 80.0f, -90.0f, 20.0f)},
        {"held bank", piece(PieceType::Bank, 60.0f, 0.0f, -15.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CourseDesc course = courseOf({piece(PieceType::Straight, 20.0f), c.piece, piece(PieceType::Straight, 20.0f)});
        const CoursePath path(course);
        const RoadMesh road = roadPieceMesh(course, path, 1);
        ASSERT_TRUE(road.visual);
        EXPECT_TRUE(rendertest::isValidMesh(*road.visual));
        ASSERT_FALSE(road.collisionVertices.empty());
        ASSERT_EQ(road.collisionIndices.size() % 3, 0u);
        for (std::uint32_t i : road.collisionIndices) {
            ASSERT_LT(i, road.collisionVertices.size());
        }
        // Along the middle of the piece (away from its bank transition), both edges and the
        // center of the surface the path describes have road under them.
        for (float along : {0.5f, 0.75f}) {
            const CenterSample s = path.at(20.0f + along * c.piece.length);
            EXPECT_EQ(s.piece, 1);
            for (float offset : {-5.5f, 0.0f, 5.5f}) {
                EXPECT_LT(surfaceGap(road, s.pointAt(offset), s.up), 0.05f) << "offset " << offset << " at " << along;
            }
        }
    }
}

TEST(CourseMeshes, ABankLowersTheEdgeItNames) {
    const CourseDesc course = courseOf({piece(PieceType::Straight, 20.0f), piece(PieceType::Bank, 60.0f, 0.0f, 20.0f),
                                        piece(PieceType::Straight, 20.0f)});
    const CoursePath path(course);
    const CenterSample s = path.at(60.0f);
    ASSERT_NEAR(s.bank, 20.0f, 0.5f);
    // Positive bank: the right edge lies lower than the left, by the width's rise at that roll.
    const float drop = s.pointAt(-6.0f).y - s.pointAt(6.0f).y;
    EXPECT_NEAR(drop, 12.0f * std::sin(glm::radians(20.0f)), 0.2f);
    EXPECT_LT(surfaceGap(roadPieceMesh(course, path, 1), s.pointAt(5.5f), s.up), 0.05f);
}

TEST(CourseMeshes, AJumpGapHasNoRoad) {
    const CourseDesc course = courseOf({piece(PieceType::Straight, 20.0f), piece(PieceType::Gap, 15.0f),
                                        piece(PieceType::Straight, 20.0f)});
    const CoursePath path(course);
    const RoadMesh gap = roadPieceMesh(course, path, 1);
    EXPECT_TRUE(gap.collisionVertices.empty());
    EXPECT_TRUE(gap.collisionIndices.empty());
    const RoadMesh landing = roadPieceMesh(course, path, 2);
    EXPECT_FALSE(landing.collisionVertices.empty());
}

}  // namespace
}  // namespace game
