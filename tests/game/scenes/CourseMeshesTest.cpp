// The road the game builds along a course: it lies where the course path says, banks as the piece
// says, and leaves jump gaps empty.
#include "engine/render/MeshChecks.h"
#include "game/scenes/CourseMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The pieces the drawn road's rows are tried on: a straight, a banked curve, a ramp climbing into
// a kicker's lip, and a road narrowing from 12 to 8 m.
struct RoadCase {
    const char* what;
    CourseDesc course;
};

std::vector<RoadCase> roadCases() {
    PieceDesc ramp = piece(PieceType::Ramp, 30.0f);
    ramp.rise = 4.0f;
    ramp.pitch = 12.0f;
    PieceDesc narrowing = piece(PieceType::Straight, 30.0f);
    narrowing.transition = 15.0f;
    PieceDesc open = piece(PieceType::Straight, 30.0f);
    open.barrierRight = false;
    std::vector<RoadCase> cases = {
        {"straight", courseOf({piece(PieceType::Straight, 12.0f), piece(PieceType::Straight, 30.0f), piece(PieceType::Straight, 12.0f)})},
        {"banked curve", courseOf({piece(PieceType::Straight, 12.0f), piece(PieceType::Curve, 30.0f, 40.0f, 15.0f), piece(PieceType::Straight, 12.0f)})},
        {"ramp", courseOf({piece(PieceType::Straight, 12.0f), ramp, piece(PieceType::Gap, 10.0f), piece(PieceType::Straight, 12.0f)})},
        {"narrowing", courseOf({piece(PieceType::Straight, 12.0f), narrowing, piece(PieceType::Straight, 12.0f)})},
        {"open side", courseOf({piece(PieceType::Straight, 12.0f), open, piece(PieceType::Straight, 12.0f)})},
    };
    cases[3].course.pieces[1].width = 8.0f;
    return cases;
}

// The distance from p to triangle abc.
float distanceToTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float area2 = glm::dot(n, n);
    if (area2 > 1e-12f) {
        // Inside the triangle seen along its normal: the distance to its plane.
        const float u = glm::dot(glm::cross(c - b, p - b), n) / area2;
        const float v = glm::dot(glm::cross(a - c, p - c), n) / area2;
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f) {
            return std::abs(glm::dot(p - a, n)) / std::sqrt(area2);
        }
    }
    const auto toSegment = [&](const glm::vec3& s, const glm::vec3& e) {
        const glm::vec3 d = e - s;
        const float t = std::clamp(glm::dot(p - s, d) / std::max(glm::dot(d, d), 1e-12f), 0.0f, 1.0f);
        return glm::length(p - (s + d * t));
    };
    return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
}

TEST(CourseMeshes, TheCollisionMeshKeepsAQuadAtEverySample) {
    for (const RoadCase& c : roadCases()) {
        SCOPED_TRACE(c.what);
        const CoursePath path(c.course);
        const RoadMesh drawnCoarse = roadPieceMesh(c.course, path, 1);
        const RoadMesh perSample = roadPieceMesh(c.course, path, 1, 0.8f, -1.0f);
        EXPECT_EQ(drawnCoarse.collisionVertices, perSample.collisionVertices);
        EXPECT_EQ(drawnCoarse.collisionIndices, perSample.collisionIndices);
        // The surface comes first, one quad per step between the path's samples on the piece.
        const PieceSpan span = path.spans()[1];
        const auto& all = path.samples();
        std::size_t i = path.indexAt(span.start);
        std::size_t quad = 0;
        for (; all[i + 1].distance <= span.end + 1e-3f; ++quad, ++i) {
            ASSERT_LT(4 * quad + 3, drawnCoarse.collisionVertices.size());
            EXPECT_LT(glm::length(drawnCoarse.collisionVertices[4 * quad] - all[i].pointAt(-0.5f * all[i].width)), 1e-4f);
            EXPECT_LT(glm::length(drawnCoarse.collisionVertices[4 * quad + 2] - all[i + 1].pointAt(0.5f * all[i + 1].width)), 1e-4f);
        }
        EXPECT_GE(quad, 30u);  // a 30 m piece has a sample at least every metre
    }
}

TEST(CourseMeshes, TheDrawnRoadHasFarFewerTrianglesOnAStraight) {
    const RoadCase straight = roadCases()[0];
    const CoursePath path(straight.course);
    const std::size_t coarse = roadPieceMesh(straight.course, path, 1).visual->triangleCount();
    const std::size_t perSample = roadPieceMesh(straight.course, path, 1, 0.8f, -1.0f).visual->triangleCount();
    EXPECT_LT(coarse * 2, perSample) << coarse << " against " << perSample;
}

// Every corner of the road drawn at every sample lies within the tolerance of the drawn road, on a
// face of its own color: the shape holds between the kept rows and each band is where it was.
TEST(CourseMeshes, TheDrawnRoadLiesOnTheRoadOfEverySampleInItsColors) {
    for (const RoadCase& c : roadCases()) {
        SCOPED_TRACE(c.what);
        const CoursePath path(c.course);
        const auto coarse = roadPieceMesh(c.course, path, 1).visual;
        const auto fine = roadPieceMesh(c.course, path, 1, 0.8f, -1.0f).visual;
        EXPECT_TRUE(rendertest::isValidMesh(*coarse));
        const auto& cv = coarse->vertices();
        const auto& ci = coarse->indices();
        float worst = 0.0f;
        for (const engine::Vertex& v : fine->vertices()) {
            float best = std::numeric_limits<float>::infinity();
            for (std::size_t t = 0; t + 2 < ci.size(); t += 3) {
                if (cv[ci[t]].color == v.color) {
                    best = std::min(best, distanceToTriangle(v.position, cv[ci[t]].position, cv[ci[t + 1]].position,
                                                             cv[ci[t + 2]].position));
                }
            }
            worst = std::max(worst, best);
        }
        EXPECT_LE(worst, kRoadRowTolerance + 1e-4f);
    }
}

// Faces in one plane share their rows: no corner of one ends in the middle of another's edge,
// where the rasteriser would open a hairline crack.
TEST(CourseMeshes, CoplanarFacesOfTheDrawnRoadMeetCornerToCorner) {
    for (const RoadCase& c : {roadCases()[0], roadCases()[4]}) {
        SCOPED_TRACE(c.what);
        const CoursePath path(c.course);
        const auto mesh = roadPieceMesh(c.course, path, 1).visual;
        const auto& v = mesh->vertices();
        const auto& ix = mesh->indices();
        int tJunctions = 0;
        for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 p = v[ix[t + e]].position, q = v[ix[t + (e + 1) % 3]].position;
                const glm::vec3 n = v[ix[t]].normal;
                for (std::size_t u = 0; u + 2 < ix.size(); u += 3) {
                    if (glm::dot(v[ix[u]].normal, n) < 0.9999f || std::abs(glm::dot(v[ix[u]].position - p, n)) > 1e-4f) {
                        continue;  // not in the same plane
                    }
                    for (int k = 0; k < 3; ++k) {
                        const glm::vec3 w = v[ix[u + k]].position;
                        const float along = glm::dot(w - p, q - p) / glm::dot(q - p, q - p);
                        const float off = glm::length(w - (p + (q - p) * along));
                        const float len = glm::length(q - p);
                        if (off < 1e-4f && along * len > 1e-3f && (1.0f - along) * len > 1e-3f) {
                            ++tJunctions;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(tJunctions, 0);
    }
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
