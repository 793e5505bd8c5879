/*
 * Builds small meshes and polygons and compares them with rules or numbers worked out by hand. The
 * primitives run through one table, where each row gets a fresh builder and its mesh goes to
 * isValidMesh and isClosed, so a new shape is covered by adding a row. The tests after it pin down
 * part ranges, triangulation and insets, and the last one hands broken indices straight to Mesh
 * without a builder.
 */
#include "MeshChecks.h"

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using engine::MeshBuilder;
using rendertest::isClosed;
using rendertest::isValidMesh;

namespace {
// One row of the primitive table. The name serves both as the trace label and as the name of the
// built mesh, so it also appears in the messages of the shared checks.
struct PrimitiveCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
};
}  // namespace

TEST(MeshBuilder, PrimitivesAreClosedWithUnitOutwardNormals) {
    // A clockwise outline with a notch in its lower edge, peaking at (1.0, 0.7) between x = 0.6
    // and x = 1.2. A fan of triangles from one corner could cover the notch, so this needs real
    // triangulation.
    const std::vector<glm::vec2> concaveProfile = {{-2.0f, 0.3f}, {-2.0f, 0.8f}, {0.0f, 1.4f}, {2.0f, 0.9f},
                                                   {2.0f, 0.3f}, {1.2f, 0.3f}, {1.0f, 0.7f}, {0.6f, 0.3f}};
    const std::vector<PrimitiveCase> cases = {
        {"box", [](MeshBuilder& b) { b.box({1, 2, 3}, {2, 1, 4}); }},
        {"tapered box", [](MeshBuilder& b) { b.taperedBox({0, 0, 0}, {2, 1, 2}, {0.3f, 0.5f}); }},
        {"cylinder", [](MeshBuilder& b) { b.cylinder({0, 0, 0}, 1.0f, 0.5f, 2.0f, 7); }},
        {"cone", [](MeshBuilder& b) { b.cylinder({0, 0, 0}, 1.0f, 0.0f, 2.0f, 9); }},
        {"cylinder along x", [](MeshBuilder& b) { b.cylinderX({0, 1, 0}, 0.4f, 0.3f, 16); }},
        {"torus", [](MeshBuilder& b) { b.torus({0, 0, 0}, 1.0f, 0.2f, 12, 5); }},
        {"sphere", [](MeshBuilder& b) { b.sphere({0, 0, 0}, 1.0f, 2); }},
        {"rock", [](MeshBuilder& b) { b.sphere({0, 0, 0}, 1.0f, 1, 0.3f, 42); }},
        {"wedge", [](MeshBuilder& b) { b.wedge({0, 0.5f, 0}, {2, 1, 4}); }},
        {"concave profile, bevelled", [&](MeshBuilder& b) { b.extrudeProfile(concaveProfile, 0.9f, 0.08f); }},
        {"concave profile, sharp, reversed", [&](MeshBuilder& b) {
             // The same outline backwards runs counterclockwise, so the extrusion has to give
             // outward faces for either direction of its input.
             std::vector<glm::vec2> p(concaveProfile.rbegin(), concaveProfile.rend());
             b.extrudeProfile(p, 0.5f);
         }},
        {"concave floor", [](MeshBuilder& b) { b.extrudeFloor({{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}}, -1.0f, 0.5f); }},
        {"strut", [](MeshBuilder& b) { b.strut({0, 0, 0}, {1, 2, -3}, 0.1f); }},
        {"mirrored box", [](MeshBuilder& b) {
             // A scale of -1 along one axis turns the winding of every triangle around. Unless the
             // builder makes up for that, the faces disagree with their normals and isValidMesh
             // fails.
             b.pushTransform(glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
             b.box({1, 0, 0}, {1, 1, 1});
             b.popTransform();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.build(b);
        const auto mesh = b.build(c.name);
        EXPECT_TRUE(isValidMesh(*mesh));
        EXPECT_TRUE(isClosed(*mesh));
        // Outward: the normals of a closed convex-ish shell point away from its center on average.
        const glm::vec3 center = mesh->bounds().center();
        // A shell turned inside out as a whole passes both checks above, since its normals still
        // agree with its winding and its edges still pair up. Only this sum, which would then be
        // negative, tells it apart.
        float outward = 0.0f;
        for (const auto& v : mesh->vertices()) {
            outward += glm::dot(v.normal, v.position - center);
        }
        EXPECT_GT(outward, 0.0f);
    }
}

TEST(MeshBuilder, AnOpenSheetIsNotClosed) {
    // The closure check itself must be able to fail.
    MeshBuilder b;
    b.quad({0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1});
    EXPECT_FALSE(isClosed(*b.build("sheet")));
}

TEST(MeshBuilder, PartsKeepTheirNumbersAndColors) {
    MeshBuilder b;
    b.setColor({1, 0, 0, 1});
    b.box({0, 0, 0}, {1, 1, 1});
    b.beginPart();
    b.beginPart();  // an empty part keeps the numbering
    b.setColor({0, 0, 1, 1});
    b.box({3, 0, 0}, {1, 1, 1});
    const auto mesh = b.build("parts");
    ASSERT_EQ(mesh->parts().size(), 3u);
    // A box has 6 faces of 2 triangles, so 36 indices. They belong to part 0, which exists before
    // the first beginPart, and the empty part 1 adds none, so part 2 also starts at 36.
    EXPECT_EQ(mesh->parts()[0].indexCount, 36u);
    EXPECT_EQ(mesh->parts()[1].indexCount, 0u);
    EXPECT_EQ(mesh->parts()[2].firstIndex, 36u);
    EXPECT_EQ(mesh->vertices()[mesh->indices()[mesh->parts()[2].firstIndex]].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(mesh->bounds().min, glm::vec3(-0.5f));
    // The second box is centered at x = 3 and is 1 wide, so it ends at 3.5.
    EXPECT_EQ(mesh->bounds().max, glm::vec3(3.5f, 0.5f, 0.5f));
}

TEST(MeshBuilder, TriangulationCoversConcavePolygonsExactly) {
    const std::vector<std::vector<glm::vec2>> polygons = {
        {{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}},               // a notch in the top
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}},  // a C shape
        {{0, 0}, {0, 2}, {2, 2}, {2, 0}},                       // clockwise square
    };
    for (const auto& poly : polygons) {
        const auto tris = engine::triangulatePolygon(poly);
        // A simple polygon of n corners splits into n - 2 triangles: 3, 6 and 2 for these.
        EXPECT_EQ(tris.size(), poly.size() - 2);
        float area = 0.0f;
        for (const auto& t : tris) {
            // Absolute values let the clockwise square count like the others. A triangle laid
            // across a notch would make the sum too large. The same function measures both sides,
            // so a constant factor in it cancels out.
            area += std::abs(engine::signedArea2({poly[t[0]], poly[t[1]], poly[t[2]]}));
        }
        EXPECT_NEAR(area, std::abs(engine::signedArea2(poly)), 1e-4f);
    }
}

TEST(MeshBuilder, InsetMovesEveryEdgeInwardByTheDistance) {
    const std::vector<glm::vec2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // Corners keep their order: the one at (0, 0) moves to (0.25, 0.25) and the one at (2, 2) to
    // (1.75, 1.75).
    const auto inner = engine::insetPolygon(square, 0.25f);
    EXPECT_NEAR(inner[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(inner[0].y, 0.25f, 1e-5f);
    EXPECT_NEAR(inner[2].x, 1.75f, 1e-5f);
    EXPECT_NEAR(inner[2].y, 1.75f, 1e-5f);
}

TEST(Mesh, DropsTrianglesThatPointPastTheVertices) {
    // Emptying the log first makes sure that the message found below was written for this mesh.
    engine::Log::clear();
    // Of the eight indices, 0 1 2 is a good triangle, 0 1 7 points past the three vertices and 2 1
    // is an unfinished one. The second part covers only the last five, so it stays in the list
    // with a count of 0.
    engine::Mesh mesh({engine::Vertex{}, engine::Vertex{}, engine::Vertex{}}, {0, 1, 2, 0, 1, 7, 2, 1},
                      {{0, 3}, {3, 5}});
    EXPECT_EQ(mesh.indices().size(), 3u);
    ASSERT_EQ(mesh.parts().size(), 2u);
    EXPECT_EQ(mesh.parts()[0].indexCount, 3u);
    EXPECT_EQ(mesh.parts()[1].indexCount, 0u);
    EXPECT_TRUE(engine::Log::contains("past its 3 vertices"));
    const auto before = mesh.version();
    // Emptying the mesh still raises its version, and with no parts given it ends up with one.
    mesh.setData({}, {});
    EXPECT_GT(mesh.version(), before);
    EXPECT_EQ(mesh.parts().size(), 1u);
}
