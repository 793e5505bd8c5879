// Large meshes in chunks: the runs cover every part exactly and in order, each lies in a small
// box inside its sphere, and the runs in view leave out no triangle that the view can see.
#include "engine/render/MeshChunks.h"

#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// A flat grid of `cells` × `cells` squares (two triangles each) of 10 m, row by row as the sea
// is built, in `parts` parts that split the rows between them.
std::shared_ptr<engine::Mesh> grid(int cells, int parts) {
    engine::MeshBuilder b;
    for (int j = 0; j < cells; ++j) {
        if (j > 0 && j * parts / cells != (j - 1) * parts / cells) {
            b.beginPart();
        }
        for (int i = 0; i < cells; ++i) {
            const float x = static_cast<float>(i) * 10.0f, z = static_cast<float>(j) * 10.0f;
            b.quadFacing({x, 0, z}, {x + 10, 0, z}, {x + 10, 0, z + 10}, {x, 0, z + 10}, {0, 1, 0});
        }
    }
    return b.build("grid");
}

bool inView(const glm::mat4& viewProj, const glm::vec3& p) {
    const glm::vec4 c = viewProj * glm::vec4(p, 1.0f);
    return c.w > 0.0f && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

}  // namespace

TEST(MeshChunks, RunsCoverEachPartInOrderWithinSmallBoxes) {
    for (int parts : {1, 3}) {
        SCOPED_TRACE(parts);
        const auto mesh = grid(80, parts);  // 12 800 triangles, 800 m across
        const auto chunks = engine::chunkMesh(*mesh);
        ASSERT_EQ(chunks.size(), mesh->parts().size());
        const float most = 800.0f * engine::kChunkShare;
        for (std::size_t p = 0; p < chunks.size(); ++p) {
            const engine::SubMesh& part = mesh->parts()[p];
            ASSERT_FALSE(chunks[p].empty());
            std::uint32_t next = part.firstIndex;
            for (const engine::MeshChunk& c : chunks[p]) {
                ASSERT_EQ(c.firstIndex, next) << "a gap or an overlap between runs";
                ASSERT_GT(c.indexCount, 0u);
                ASSERT_EQ(c.indexCount % 3, 0u);
                next += c.indexCount;
                glm::vec3 lo(1e9f), hi(-1e9f);
                for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
                    const glm::vec3 v = mesh->vertices()[mesh->indices()[i]].position;
                    EXPECT_LE(glm::length(v - c.center), c.radius + 1e-3f);
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
                EXPECT_LE(hi.x - lo.x, most + 1e-3f);
                EXPECT_LE(hi.z - lo.z, most + 1e-3f);
            }
            EXPECT_EQ(next, part.firstIndex + part.indexCount);
        }
    }
    // A mesh below the size that pays is drawn whole.
    EXPECT_TRUE(engine::chunkMesh(*grid(20, 1)).empty());
}

TEST(MeshChunks, RunsInViewKeepEverySeenTriangleAndJoinNeighbours) {
    const auto mesh = grid(100, 1);  // 20 000 triangles, 1 km across
    const auto chunks = engine::chunkMesh(*mesh);
    ASSERT_EQ(chunks.size(), 1u);
    // Placed 500 m to the left and twice as large, seen from above one corner looking along +X.
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {-500.0f, 0.0f, 0.0f}), glm::vec3(2.0f));
    const glm::mat4 viewProj = glm::perspective(glm::radians(50.0f), 16.0f / 9.0f, 0.3f, 400.0f) *
                               glm::lookAt(glm::vec3(-480, 30, 20), glm::vec3(-380, 0, 20), glm::vec3(0, 1, 0));
    const auto runs = engine::visibleRuns(chunks[0], model, 2.0f, engine::Frustum(viewProj));
    ASSERT_FALSE(runs.empty());

    std::uint32_t drawn = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        drawn += runs[r].indexCount;
        if (r > 0) {
            EXPECT_GT(runs[r].firstIndex, runs[r - 1].firstIndex + runs[r - 1].indexCount) << "neighbours not joined";
        }
    }
    EXPECT_LT(drawn, mesh->indices().size() / 10) << "most of the grid lies outside the view";
    const auto drawnIndex = [&](std::uint32_t i) {
        for (const engine::IndexRun& run : runs) {
            if (i >= run.firstIndex && i < run.firstIndex + run.indexCount) {
                return true;
            }
        }
        return false;
    };
    int seen = 0;
    for (std::uint32_t i = 0; i < mesh->indices().size(); ++i) {
        const glm::vec3 world(model * glm::vec4(mesh->vertices()[mesh->indices()[i]].position, 1.0f));
        if (inView(viewProj, world)) {
            ++seen;
            ASSERT_TRUE(drawnIndex(i)) << "a triangle with a corner in view was left out (index " << i << ")";
        }
    }
    EXPECT_GT(seen, 100);
}
