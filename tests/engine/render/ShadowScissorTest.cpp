// The shadow map's rectangle for a view: the view's corners cut at a depth, their texels in the
// light's map with a margin and clipped to it, and the crop that culls casters outside it.
#include "engine/render/Frustum.h"
#include "engine/render/ShadowScissor.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

// A 200 m square map seen straight down (x right, -z up in the map), 1 m a texel.
constexpr int kMap = 200;
glm::mat4 lightFromAbove() {
    return glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, -500.0f, 500.0f) *
           glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
}

// The eight corners of a box from `lo` to `hi`.
std::array<glm::vec3, 8> boxCorners(const glm::vec3& lo, const glm::vec3& hi) {
    std::array<glm::vec3, 8> c{};
    for (int i = 0; i < 8; ++i) {
        c[static_cast<std::size_t>(i)] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    }
    return c;
}

}  // namespace

TEST(ShadowScissor, TheViewsFarCornersStopAtTheDepthAskedForButNotPastTheFarPlane) {
    const glm::vec3 eye(3.0f, 2.0f, 1.0f);
    const glm::vec3 forward = glm::normalize(glm::vec3(1.0f, -0.2f, -1.0f));
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1500.0f) *
                               glm::lookAt(eye, eye + forward, glm::vec3(0.0f, 1.0f, 0.0f));
    struct Case { float asked, far; };
    for (const Case& c : {Case{50.0f, 50.0f}, Case{2000.0f, 1500.0f}, Case{0.1f, 0.3f}}) {
        SCOPED_TRACE(c.asked);
        const auto corners = engine::viewCornersUpTo(glm::inverse(viewProj), eye, forward, c.asked);
        for (int i = 0; i < 8; ++i) {
            const float depth = glm::dot(corners[static_cast<std::size_t>(i)] - eye, forward);
            EXPECT_NEAR(depth, i < 4 ? 0.3f : c.far, c.far * 1e-3f) << "corner " << i;
        }
        // Each far corner stays on its edge of the view: in the picture's corner.
        const glm::vec4 clip = viewProj * glm::vec4(corners[7], 1.0f);
        EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-3f);
        EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-3f);
    }
}

TEST(ShadowScissor, TheRectangleCoversTheCornersWithItsMarginClippedToTheMap) {
    struct Case { glm::vec3 lo, hi; int margin; engine::TexelRect expected; };
    const Case cases[] = {
        // x -10..10 and z -30..-20 (map y 120..130 from the bottom), 2 texels more on each side.
        {{-10.0f, 0.0f, -30.0f}, {10.0f, 5.0f, -20.0f}, 2, {88, 118, 24, 14}},
        // Reaching past the map's left and top edges: clipped there.
        {{-150.0f, 0.0f, -150.0f}, {-90.5f, 5.0f, -90.5f}, 2, {0, 188, 12, 12}},
        // Wholly beside the map: nothing to draw.
        {{300.0f, 0.0f, 0.0f}, {320.0f, 5.0f, 10.0f}, 4, {200, 86, 0, 18}},
    };
    for (const Case& c : cases) {
        const engine::TexelRect r = engine::shadowTexelRect(boxCorners(c.lo, c.hi), lightFromAbove(), kMap, c.margin);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_EQ(r.empty(), c.expected.empty());
    }
}

TEST(ShadowScissor, TheCropKeepsCastersOverTheRectangleAndDropsTheOthers) {
    const engine::TexelRect rect{88, 118, 24, 14};  // x -12..12, z -32..-18
    const engine::Frustum box(engine::cropToRect(rect, kMap) * lightFromAbove());
    EXPECT_TRUE(box.intersectsSphere({0.0f, 40.0f, -25.0f}, 1.0f)) << "above the rectangle, toward the sun";
    EXPECT_TRUE(box.intersectsSphere({14.0f, 0.0f, -25.0f}, 2.5f)) << "reaching over its edge";
    EXPECT_FALSE(box.intersectsSphere({14.0f, 0.0f, -25.0f}, 1.5f)) << "just beside it";
    EXPECT_FALSE(box.intersectsSphere({0.0f, 0.0f, 30.0f}, 5.0f)) << "elsewhere in the map";
    EXPECT_FALSE(box.intersectsSphere({0.0f, 600.0f, -25.0f}, 5.0f)) << "past the light's depth range";
}
