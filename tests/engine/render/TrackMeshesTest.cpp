/*
 * Checks the generated road pieces and course objects by their geometry: where a piece ends, which
 * way it faces there, and whether its meshes are valid and closed. A RoadPieceSpec goes into
 * roadPiece, which returns a drawn mesh, a collision mesh and the end pose where the next piece
 * attaches. In the drawn mesh, part 1 holds the barriers and part 2 the pillars; an unused part
 * stays in the list with no indices, so the positions do not shift. The remaining tests cover
 * unusable input and the objects placed along the course.
 */
#include "MeshChecks.h"

#include "engine/render/TrackMeshes.h"

#include <glm/gtc/constants.hpp>

#include <limits>

using engine::RoadPieceKind;
using engine::RoadPieceSpec;
using rendertest::isClosed;
using rendertest::isValidMesh;

namespace {
// Pieces run toward -Z, so an unrotated end pose faces (0, 0, -1).
glm::vec3 forwardOf(const glm::quat& q) { return q * glm::vec3(0, 0, -1); }
}  // namespace

TEST(RoadPieces, EndPosesChainThePieces) {
    struct Case {
        const char* what;
        RoadPieceSpec spec;
        glm::vec3 endPosition;
        glm::vec3 endForward;
        float tolerance;
    };
    // Arc length divided by angle gives the radius: 40 / 1.5708 is about 25.46. A left quarter
    // turn therefore ends at about (-25.46, 0, -25.46).
    const float quarter = 40.0f / glm::half_pi<float>();  // radius of a 40 m quarter turn
    RoadPieceSpec straight;
    straight.length = 30.0f;
    RoadPieceSpec left;
    left.kind = RoadPieceKind::Curve;
    left.length = 40.0f;
    left.turnDegrees = 90.0f;
    RoadPieceSpec right = left;
    right.turnDegrees = -90.0f;
    // The copy keeps the flat curve's length and turn, so the expected end pose is the same; the
    // tilt must be gone again at the end.
    RoadPieceSpec bank = left;
    bank.kind = RoadPieceKind::Bank;
    bank.bankDegrees = 30.0f;
    RoadPieceSpec ramp;
    ramp.kind = RoadPieceKind::Ramp;
    ramp.length = 40.0f;
    // The length is measured along the ground: 40 forward and 6 up, with the end level again.
    ramp.rise = 6.0f;
    RoadPieceSpec lip;
    lip.kind = RoadPieceKind::JumpLip;
    lip.length = 10.0f;
    lip.lipDegrees = 20.0f;
    const float lipAngle = glm::radians(20.0f);
    // The lip is a circular arc that bends upward. 10 / 0.349 gives a radius of about 28.65, so
    // the end is about 1.73 up and 9.80 forward, still pointing 20 degrees up.
    const float arc = 10.0f / lipAngle;
    const std::vector<Case> cases = {
        {"straight", straight, {0, 0, -30}, {0, 0, -1}, 1e-3f},
        {"left quarter", left, {-quarter, 0, -quarter}, {-1, 0, 0}, 0.05f},
        {"right quarter", right, {quarter, 0, -quarter}, {1, 0, 0}, 0.05f},
        {"banked quarter ends level", bank, {-quarter, 0, -quarter}, {-1, 0, 0}, 0.05f},
        {"ramp", ramp, {0, 6, -40}, {0, 0, -1}, 1e-3f},
        {"jump lip", lip, {0, arc * (1 - std::cos(lipAngle)), -arc * std::sin(lipAngle)},
         {0, std::sin(lipAngle), -std::cos(lipAngle)}, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::RoadPiece piece = engine::roadPiece(c.spec);
        EXPECT_NEAR(piece.endPosition.x, c.endPosition.x, c.tolerance);
        EXPECT_NEAR(piece.endPosition.y, c.endPosition.y, c.tolerance);
        EXPECT_NEAR(piece.endPosition.z, c.endPosition.z, c.tolerance);
        const glm::vec3 f = forwardOf(piece.endRotation);
        // Both vectors have unit length, so a dot product within 1e-4 of 1 allows a deviation of
        // about 0.8 degrees.
        EXPECT_NEAR(glm::dot(f, glm::normalize(c.endForward)), 1.0f, 1e-4f);
        // No roll at the joint: the next piece's right stays level.
        EXPECT_NEAR((piece.endRotation * glm::vec3(1, 0, 0)).y, 0.0f, 1e-4f);
        EXPECT_TRUE(isValidMesh(*piece.mesh));
        EXPECT_TRUE(isClosed(*piece.mesh));
        EXPECT_TRUE(isValidMesh(*piece.collision));
        EXPECT_TRUE(isClosed(*piece.collision));
        ASSERT_EQ(piece.mesh->parts().size(), 3u);
    }
}

TEST(RoadPieces, BankRaisesTheOuterEdgeAndPillarsReachTheGround) {
    RoadPieceSpec bank;
    bank.kind = RoadPieceKind::Bank;
    bank.length = 60.0f;
    bank.turnDegrees = 90.0f;  // left turn: the right edge is the outer one
    bank.bankDegrees = 30.0f;
    bank.groundY = -25.0f;
    const engine::RoadPiece piece = engine::roadPiece(bank);
    // The surface's highest point is well above its level ends: the raised outer edge.
    EXPECT_GT(piece.collision->bounds().max.y, 1.5f);
    const auto& pillars = piece.mesh->parts()[2];
    EXPECT_GT(pillars.indexCount, 0u);
    // The deck lies near y = 0, so only the pillars can bring the lowest point down to groundY.
    EXPECT_NEAR(piece.mesh->bounds().min.y, -25.0f, 1e-3f);

    RoadPieceSpec low;
    low.groundY = -0.5f;  // the deck sits on the ground: no pillars
    EXPECT_EQ(engine::roadPiece(low).mesh->parts()[2].indexCount, 0u);
    RoadPieceSpec bare;
    bare.barriers = false;
    EXPECT_EQ(engine::roadPiece(bare).mesh->parts()[1].indexCount, 0u);
}

TEST(RoadPieces, NonsenseSizesAreClampedToUsablePieces) {
    RoadPieceSpec bad;
    bad.kind = RoadPieceKind::Curve;
    // NaN fails each ordered comparison, so a plain min/max clamp can let it through; it needs
    // handling of its own.
    bad.length = std::numeric_limits<float>::quiet_NaN();
    bad.width = -5.0f;
    bad.turnDegrees = 1e9f;
    const engine::RoadPiece piece = engine::roadPiece(bad);
    EXPECT_TRUE(isValidMesh(*piece.mesh));
    EXPECT_TRUE(std::isfinite(piece.endPosition.x) && std::isfinite(piece.endPosition.z));
}

TEST(CourseFurniture, MeshesAreValidAndStandWhereDocumented) {
    const std::vector<std::pair<const char*, std::shared_ptr<engine::Mesh>>> meshes = {
        {"coin", engine::coinMesh(0.6f)},
        {"nitro", engine::nitroCanMesh(1.2f)},
        {"checkpoint", engine::checkpointArchMesh(10.0f)},
        {"finish", engine::finishArchMesh(10.0f)},
        {"ship", engine::shipMesh(40.0f)},
        {"ball", engine::ballMesh(1.0f)},
        {"island", engine::islandMesh(30.0f, 8.0f)},
        {"pine", engine::propMesh(engine::PropKind::PineTree, 3)},
        {"round tree", engine::propMesh(engine::PropKind::RoundTree, 3)},
        {"rock", engine::propMesh(engine::PropKind::Rock, 3)},
        {"cone", engine::propMesh(engine::PropKind::Cone)},
        {"flag", engine::propMesh(engine::PropKind::Flag)},
        {"building", engine::propMesh(engine::PropKind::Building, 5)},
        {"crate", engine::propMesh(engine::PropKind::Crate)},
        {"tyres", engine::propMesh(engine::PropKind::Tyres)},
    };
    // Water is left out of this list because it is checked below for validity only, not for being
    // closed.
    for (const auto& [name, mesh] : meshes) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isValidMesh(*mesh));
        EXPECT_TRUE(isClosed(*mesh));
    }
    // The coin reaches as far up as the size passed in, while the nitro can and the cone have
    // their base at y = 0 and can be placed directly on the ground.
    EXPECT_NEAR(engine::coinMesh(0.6f)->bounds().max.y, 0.6f, 1e-3f);
    EXPECT_NEAR(engine::nitroCanMesh(1.2f)->bounds().min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(engine::propMesh(engine::PropKind::Cone)->bounds().min.y, 0.0f, 1e-4f);
    // The arch spans the road it is made for.
    EXPECT_GT(engine::finishArchMesh(12.0f)->bounds().size().x, 12.0f);
    const auto water = engine::waterMesh(100.0f, 4);
    EXPECT_TRUE(isValidMesh(*water));
    // 4 x 4 cells of two triangles each make 32.
    EXPECT_EQ(water->triangleCount(), 32u);
}
