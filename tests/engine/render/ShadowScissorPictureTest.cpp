// Run only by WindowSmoke (WindowSmokeTest.cpp) inside xvfb-run: the shadow pass drawn only over
// the texels the view can read gives the very picture of the whole map, with fewer triangles.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/WindowHost.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Posts standing along a long road, and others far to each side, so that some casters lie in the
// map but outside the view's part of it.
void buildPosts(engine::Scene& s) {
    s.createObject("Road").add<engine::MeshRenderer>(engine::demoRoadMesh(300.0f, 40.0f, 0.0f),
                                                     std::make_shared<engine::Material>(glm::vec4(1.0f)));
    // The box is centered on its object, so a post stands on y = 0 when `at.y` is half its height:
    // 2 for a height of 4, 5 for 10.
    const auto post = [&s](const glm::vec3& at, const glm::vec3& size) {
        engine::MeshBuilder b;
        b.setColor({0.9f, 0.5f, 0.2f, 1.0f});
        b.box(glm::vec3(0.0f), size);
        engine::Object& o = s.createObject("Post");
        o.transform().setPosition(at);
        o.add<engine::MeshRenderer>(b.build("post"), std::make_shared<engine::Material>(glm::vec4(1.0f)));
    };
    for (int i = 0; i < 12; ++i) {
        // Posts alternate sides as they recede: i = 3 gives z = -60 on the right, with one post at
        // x = 6 and one at x = 60.
        const float z = -20.0f * static_cast<float>(i), side = i % 2 == 0 ? -1.0f : 1.0f;
        post({6.0f * side, 2.0f, z}, {1.5f, 4.0f, 1.5f});
        post({60.0f * side, 5.0f, z}, {4.0f, 10.0f, 4.0f});
    }
    s.createObject("Camera").add<engine::Camera>();
}

// Yaw comes before pitch here, while setEulerAngles takes pitch first.
struct Pose {
    glm::vec3 position;
    float yaw, pitch;  // degrees
};

// Draws one frame and returns its pixels. The triangle count and the picture are read right after
// the draw, since both belong to the renderer's latest frame.
std::vector<std::uint8_t> pictureOf(engine::GlRenderer& renderer, engine::Scene& scene, std::size_t& shadowTriangles) {
    renderer.renderScene(scene, 640, 360, 0.0);
    shadowTriangles = renderer.stats().shadowTriangles;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // An ASSERT cannot be used here because it returns without a value.
    EXPECT_TRUE(renderer.readPicture(rgba, w, h));
    return rgba;
}

}  // namespace

TEST(DISABLED_WindowChild, TheScissoredShadowMapGivesThePictureOfTheWholeOne) {
    engine::Engine e;
    e.scenes().registerScene(0, "posts", buildPosts);
    engine::WindowHost host(e, engine::WindowOptions{.width = 640, .height = 360, .vsync = false,
                                                     .pauseOnFocusLoss = false, .sound = false});
    // Creating the window supplies the GL context that the renderers below need for init().
    ASSERT_TRUE(host.create());
    e.scenes().loadSceneNow(0);
    engine::Scene& scene = *e.scenes().activeScene();
    engine::Object* camera = scene.find("Camera");
    ASSERT_NE(camera, nullptr);

    const engine::GlRenderer::Options base{.shadowMapSize = 1024, .samples = 1};
    // Each variant changes a single option of `base`, so a difference between pictures can only
    // come from that option.
    engine::GlRenderer::Options wholeMap = base, noShadows = base;
    wholeMap.shadowScissor = false;
    noShadows.shadowMapSize = 0;
    engine::GlRenderer scissored(base), whole(wholeMap), none(noShadows);
    ASSERT_TRUE(scissored.init() && whole.init() && none.init());
    std::size_t fewer = 0;
    for (const Pose& pose : {Pose{{0.0f, 3.0f, 12.0f}, 0.0f, -8.0f}, Pose{{4.0f, 12.0f, -40.0f}, 35.0f, -30.0f},
                             Pose{{-2.0f, 2.0f, -100.0f}, 170.0f, -3.0f}}) {
        SCOPED_TRACE(pose.yaw);
        camera->transform().setPosition(pose.position);
        camera->transform().setEulerAngles({pose.pitch, pose.yaw, 0.0f});
        std::size_t scissoredTriangles = 0, wholeTriangles = 0, noneTriangles = 0;
        const auto picture = pictureOf(scissored, scene, scissoredTriangles);
        const auto reference = pictureOf(whole, scene, wholeTriangles);
        EXPECT_TRUE(picture == reference) << "the scissored shadow map changed the picture";
        // Without this check the comparison above would also pass at a pose where no shadow is
        // visible, and would prove nothing.
        EXPECT_FALSE(pictureOf(none, scene, noneTriangles) == reference) << "no shadow in the picture to compare";
        EXPECT_GT(scissoredTriangles, 0u);
        // Equality is allowed at a single pose, because the view may need all the casters there.
        // The sum over the poses must show a saving.
        EXPECT_LE(scissoredTriangles, wholeTriangles);
        // The counts are unsigned, so the difference is meaningful only while the check above
        // holds.
        fewer += wholeTriangles - scissoredTriangles;
        EXPECT_EQ(scissored.checkErrors(), 0);
    }
    EXPECT_GT(fewer, 0u) << "no caster was left out at any pose";
}
