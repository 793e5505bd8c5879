/*
 * Builds the course furniture meshes and puts each through the shared validity and closedness
 * checks, then compares a few bounds with the sizes asked for; water is checked apart, for
 * validity and triangle count only.
 */
#include "engine/render/MeshChecks.h"

#include "game/content/TrackMeshes.h"

#include <glm/gtc/constants.hpp>

#include <limits>

using rendertest::isClosed;
using rendertest::isValidMesh;

TEST(CourseFurniture, MeshesAreValidAndStandWhereDocumented) {
    const std::vector<std::pair<const char*, std::shared_ptr<engine::Mesh>>> meshes = {
        {"coin", game::coinMesh(0.6f)},
        {"nitro", game::nitroCanMesh(1.2f)},
        {"checkpoint", game::checkpointArchMesh(10.0f)},
        {"finish", game::finishArchMesh(10.0f)},
        {"ship", game::shipMesh(40.0f)},
        {"ball", game::ballMesh(1.0f)},
        {"island", game::islandMesh(30.0f, 8.0f)},
        {"pine", game::propMesh(game::PropKind::PineTree, 3)},
        {"round tree", game::propMesh(game::PropKind::RoundTree, 3)},
        {"rock", game::propMesh(game::PropKind::Rock, 3)},
        {"cone", game::propMesh(game::PropKind::Cone)},
        {"flag", game::propMesh(game::PropKind::Flag)},
        {"building", game::propMesh(game::PropKind::Building, 5)},
        {"crate", game::propMesh(game::PropKind::Crate)},
        {"tyres", game::propMesh(game::PropKind::Tyres)},
    };
    for (const auto& [name, mesh] : meshes) {
        // The checks below don't stop the loop on a failure, so the trace tells which table entry
        // failed.
        SCOPED_TRACE(name);
        EXPECT_TRUE(isValidMesh(*mesh));
        EXPECT_TRUE(isClosed(*mesh));
    }
    // The coin reaches its argument above the origin; the can and the cone have their lowest point
    // at y = 0, so they stand on whatever height they are placed at.
    EXPECT_NEAR(game::coinMesh(0.6f)->bounds().max.y, 0.6f, 1e-3f);
    EXPECT_NEAR(game::nitroCanMesh(1.2f)->bounds().min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(game::propMesh(game::PropKind::Cone)->bounds().min.y, 0.0f, 1e-4f);
    // The arch spans the road it is made for.
    EXPECT_GT(game::finishArchMesh(12.0f)->bounds().size().x, 12.0f);
    const auto water = game::waterMesh(100.0f, 4);
    EXPECT_TRUE(isValidMesh(*water));
    // 32 fits a grid of 4 by 4 cells with two triangles each.
    EXPECT_EQ(water->triangleCount(), 32u);
}
