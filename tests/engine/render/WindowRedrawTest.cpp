// Run only by WindowSmoke (WindowSmokeTest.cpp) inside xvfb-run: a frame in which nothing changed
// presents nothing new, a change is drawn on the next frame, a screenshot taken on a still frame
// shows the last picture, and a scene's GPU meshes leave with the scene.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/WindowHost.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

TEST(DISABLED_WindowChild, AStillFrameIsNotDrawnAgain) {
    engine::Engine e;
    engine::Object* panel = nullptr;
    engine::Object* camera = nullptr;
    e.scenes().registerScene(0, "still", [&](engine::Scene& s) {
        s.createObject("Road").add<engine::MeshRenderer>(engine::demoRoadMesh(40.0f, 10.0f, -20.0f),
                                                         std::make_shared<engine::Material>(glm::vec4(1.0f)));
        camera = &s.createObject("Camera");
        camera->transform().setPosition({0.0f, 3.0f, 12.0f});
        camera->add<engine::Camera>();
        panel = &s.createObject("Panel");
        panel->transform().setPosition({640.0f, 360.0f, 0.0f});
        panel->add<engine::RectTransform>(glm::vec2(300.0f, 200.0f));
        panel->add<engine::Image>(glm::vec4(0.1f, 0.6f, 0.2f, 1.0f));
    });
    engine::WindowHost host(e, engine::WindowOptions{.width = 640, .height = 360, .vsync = false,
                                                     .pauseOnFocusLoss = false, .sound = false});
    ASSERT_TRUE(host.create());
    e.scenes().loadSceneNow(0);
    ASSERT_TRUE(host.runFrames(2));
    const long presented = host.presentedFrames();
    ASSERT_GT(presented, 0);

    ASSERT_TRUE(host.runFrames(5));
    EXPECT_EQ(host.presentedFrames(), presented) << "a still picture was drawn again";

    panel->get<engine::Image>()->color = glm::vec4(0.9f, 0.1f, 0.1f, 1.0f);
    ASSERT_TRUE(host.runFrames(1));
    EXPECT_EQ(host.presentedFrames(), presented + 1) << "the UI change was not drawn";
    camera->transform().setPosition({0.0f, 3.5f, 12.0f});
    ASSERT_TRUE(host.runFrames(1));
    EXPECT_EQ(host.presentedFrames(), presented + 2) << "the camera move was not drawn";
    ASSERT_TRUE(host.runFrames(3));
    EXPECT_EQ(host.presentedFrames(), presented + 2);

    // The screenshot of a still frame is the last picture: the red panel in the middle.
    const std::string path = testing::TempDir() + "skyramp_still_" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(host.screenshot(path, error)) << error;
    std::remove(path.c_str());
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(host.renderer()->readPicture(rgba, w, h));
    const std::size_t mid = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_GT(rgba[mid], 180);
    EXPECT_LT(rgba[mid + 1], 80);

    // When the scene ends, the GPU copy of its road goes with it at the next scene's first frame.
    EXPECT_EQ(host.renderer()->cachedMeshes(), 1u);
    e.scenes().registerScene(1, "empty", [](engine::Scene& s) { s.createObject("Camera").add<engine::Camera>(); });
    e.scenes().loadSceneNow(1);
    ASSERT_TRUE(host.runFrames(1));
    EXPECT_EQ(host.renderer()->cachedMeshes(), 0u);
}
