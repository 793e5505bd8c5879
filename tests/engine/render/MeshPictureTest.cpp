// Pictures of meshes drawn on the CPU: the mesh fills the picture, hidden faces stay hidden,
// the lit side is the brighter, and nothing is drawn where the mesh is not.
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPicture.h"

#include <gtest/gtest.h>

namespace {

// A red box in front of a larger green one, both seen from the front (+Z toward the viewer).
std::shared_ptr<engine::Mesh> twoBoxes() {
    engine::MeshBuilder b;
    b.setColor({0.0f, 1.0f, 0.0f, 1.0f});
    b.box({0.0f, 0.0f, -1.0f}, {2.0f, 2.0f, 0.5f});
    b.setColor({1.0f, 0.0f, 0.0f, 1.0f});
    b.box({0.0f, 0.0f, 0.0f}, {0.6f, 0.6f, 0.5f});
    return b.build("boxes");
}

}  // namespace

TEST(MeshPicture, DrawsTheNearestSurfaceFittedToThePictureAndLeavesTheRestClear) {
    engine::PictureView front;
    front.towardLight = {0.0f, 0.0f, 1.0f};
    const auto picture = engine::pictureOf(*twoBoxes(), 32, front);
    ASSERT_EQ(picture->width(), 32);
    ASSERT_EQ(picture->height(), 32);
    const glm::u8vec4 middle = picture->pixel(16, 16);
    EXPECT_GT(middle.r, 200) << "the near red box hides the green one behind it";
    EXPECT_LT(middle.g, 30);
    EXPECT_EQ(middle.a, 255);
    const glm::u8vec4 rim = picture->pixel(16, 4);
    EXPECT_GT(rim.g, 200) << "the large box fills the picture up to its margin";
    EXPECT_EQ(picture->pixel(0, 0).a, 0) << "clear in the margin";
}

TEST(MeshPicture, TheFaceTurnedToTheLightIsBrighterAndAnEmptyMeshGivesAClearPicture) {
    engine::MeshBuilder b;
    b.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    b.box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    engine::PictureView corner;
    corner.forward = glm::normalize(glm::vec3(-1.0f, 0.0f, -1.0f));  // sees the +X and +Z faces
    corner.towardLight = {1.0f, 0.0f, 0.0f};
    const auto picture = engine::pictureOf(*b.build("cube"), 40, corner);
    // From this corner the +X face lies on the right of the picture, the +Z face on the left.
    EXPECT_GT(picture->pixel(28, 20).r, picture->pixel(12, 20).r + 60);
    EXPECT_EQ(picture->pixel(12, 20).a, 255);

    const auto empty = engine::pictureOf(engine::Mesh(), 4);
    EXPECT_EQ(empty->width(), 8) << "a picture is at least 8 pixels across";
    EXPECT_EQ(empty->pixel(4, 4).a, 0);
}
