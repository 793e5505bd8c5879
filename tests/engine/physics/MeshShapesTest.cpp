/*
 * Checks that mesh colliders get the same shapes whether one thread or several build them. One
 * helper fills a collider with a wavy grid, and another places seven such pieces in a fresh scene,
 * syncs the world and returns a digest for each piece in creation order. The test compares the
 * digests of a one-thread run with those of a four-thread run. The thread count is set before the
 * pieces exist, and the digests are read after the sync.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using physics_test::PhysicsScene;

namespace {

// A bumpy square of n × n quads, 1 m each, its bumps set by `seed`: many shared edges at many
// angles, so the internal-edge map has entries of every kind.
void bumpyMesh(MeshCollider& mesh, int n, int seed) {
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> idx;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float y = 0.4f * std::sin(0.7f * static_cast<float>(x + seed)) * std::cos(0.45f * static_cast<float>(z * seed));
            v.push_back({static_cast<float>(x), y, -static_cast<float>(z)});
        }
    }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(n); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(n); ++x) {
            const std::uint32_t a = z * row + x;
            // Two triangles per quad, both wound to face up. With n = 12 a row holds 13 vertices,
            // so the first quad gives 0, 1, 13 and 1, 14, 13.
            idx.insert(idx.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
        }
    }
    mesh.setMesh(std::move(v), std::move(idx));
}

// Seven pieces, as a track's road pieces: one scaled, one left empty.
std::vector<std::uint64_t> builtDigests(unsigned threads) {
    std::vector<MeshCollider*> meshes;
    PhysicsScene ps([&](Scene& s) {
        s.system<PhysicsWorld>().setShapeThreads(threads);
        for (int k = 0; k < 7; ++k) {
            Object& piece = s.createObject("Piece" + std::to_string(k));
            // The longest piece is 30 m, so pieces 30 m apart never overlap.
            piece.transform().setPosition({0.0f, 0.0f, -30.0f * static_cast<float>(k)});
            if (k == 3) {
                piece.transform().setLocalScale({1.5f, 2.0f, 1.0f});
            }
            auto& mesh = piece.add<MeshCollider>();
            if (k != 5) {
                bumpyMesh(mesh, 12 + 3 * k, k + 1);
            }
            meshes.push_back(&mesh);
        }
    });
    ps.world().sync();
    std::vector<std::uint64_t> digests;
    for (const MeshCollider* m : meshes) {
        digests.push_back(m->builtShapeDigest());
    }
    // Seven pieces less the empty one.
    EXPECT_EQ(ps.world().objectCount(), 6);
    EXPECT_TRUE(ps.world().raycast({5.5f, 5.0f, -95.5f}, {0, -1, 0}, 10.0f)) << "the scaled piece is in the world";
    return digests;
}

TEST(MeshColliderShapes, MadeSideBySideTheSameAsOneAfterAnother) {
    const std::vector<std::uint64_t> alone = builtDigests(1);
    ASSERT_EQ(alone.size(), 7u);
    for (std::size_t k = 0; k < alone.size(); ++k) {
        EXPECT_EQ(alone[k] == 0, k == 5) << "piece " << k << ": only the empty piece has no shape";
    }
    // Different meshes must give different digests, or the comparison below would prove nothing.
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_EQ(builtDigests(4), alone);
}

}  // namespace
