/*
 * Checks meshes whose geometry comes from a maker function that runs at the first read instead of
 * at creation. Counters inside the makers show when and how often they run, and a box built
 * directly serves as the model for the result. The cases cover a single reader, a version read
 * ahead of the geometry, four threads reading at once and a maker that returns null.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Centered at (1, 2, 3) with size (2, 4, 6), so its bounds run from the origin to (2, 4, 6).
std::shared_ptr<engine::Mesh> aBox() {
    engine::MeshBuilder b;
    b.box({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
    return b.build("box");
}

TEST(MeshLater, IsMadeOnceAtItsFirstReadWithTheGeometryItsMakerReturned) {
    int made = 0;
    auto mesh = engine::Mesh::later("later box", [&made] {
        ++made;
        return aBox();
    });
    EXPECT_EQ(made, 0) << "nothing is made before anything reads it";
    const auto box = aBox();
    // Asking for the triangle count is the first read, so it is what sets the maker off.
    EXPECT_EQ(mesh->triangleCount(), box->triangleCount());
    EXPECT_EQ(made, 1);
    ASSERT_EQ(mesh->vertices().size(), box->vertices().size());
    for (std::size_t i = 0; i < box->vertices().size(); ++i) {
        EXPECT_EQ(mesh->vertices()[i].position, box->vertices()[i].position);
        EXPECT_EQ(mesh->vertices()[i].normal, box->vertices()[i].normal);
    }
    EXPECT_EQ(mesh->indices(), box->indices());
    EXPECT_EQ(mesh->parts().size(), box->parts().size());
    EXPECT_EQ(mesh->bounds().min, glm::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(mesh->bounds().max, glm::vec3(2.0f, 4.0f, 6.0f));
    // The mesh keeps the name given to later, although the maker's own mesh is called "box".
    EXPECT_EQ(mesh->name, "later box");
    EXPECT_EQ(made, 1) << "later reads use what was made";
}

TEST(MeshLater, AVersionReadBeforeTheGeometryAlreadyCountsItsMaking) {
    // The renderer compares versions to know when to upload: an unread mesh must not look like
    // an empty one it has already uploaded.
    auto plain = std::make_shared<engine::Mesh>();
    auto mesh = engine::Mesh::later("later box", [] { return aBox(); });
    // The version is compared before the vertices are touched, as reading them first would hide a
    // version that rises only on making.
    EXPECT_GT(mesh->version(), plain->version());
    EXPECT_FALSE(mesh->vertices().empty());
}

TEST(MeshLater, ThreadsReadingAtOnceMakeItOnce) {
    // Atomic because a maker wrongly run on several threads would otherwise race on the counter
    // that is meant to reveal it.
    std::atomic<int> made{0};
    auto mesh = engine::Mesh::later("shared", [&made] {
        ++made;
        return aBox();
    });
    std::vector<std::thread> readers;
    std::atomic<std::size_t> seen{0};
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] { seen += mesh->indices().size(); });
    }
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(made.load(), 1);
    // Four readers with 36 indices each add up to 144. A thread that got the mesh before it was
    // finished would leave the sum short.
    EXPECT_EQ(seen.load(), 4 * aBox()->indices().size());
}

TEST(MeshLater, AMakerThatGivesNothingLeavesAnEmptyMesh) {
    // A null result from the maker has to read as a mesh with no geometry, not be dereferenced.
    auto mesh = engine::Mesh::later("nothing", [] { return std::shared_ptr<engine::Mesh>(); });
    EXPECT_TRUE(mesh->vertices().empty());
    EXPECT_EQ(mesh->triangleCount(), 0u);
}

}  // namespace
