// The frame signature decides whether the window host draws a frame at all: every change a
// player could see must change it, and a still frame must keep it.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/UiViewport.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A small world with one box, one camera and one UI panel, loaded and run for one frame before a
// test takes its first signature. The material is made before the constructor's body runs, since
// the scene callback hands it to the box, and the stage keeps its own pointer so that tests can
// repaint the box later. The raw pointers refer to objects in the scene of e and are valid only
// while that scene stays loaded.
struct Stage {
    engine::Engine e;
    engine::Object* box = nullptr;
    engine::Object* camera = nullptr;
    engine::Object* panel = nullptr;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>(glm::vec4(0.8f, 0.2f, 0.2f, 1.0f));

    Stage() {
        e.scenes().registerScene(0, "stage", [this](engine::Scene& s) {
            engine::MeshBuilder b;
            b.box(glm::vec3(0.0f), glm::vec3(1.0f));
            box = &s.createObject("Box");
            box->add<engine::MeshRenderer>(b.build("box"), material);
            camera = &s.createObject("Camera");
            camera->transform().setPosition({0.0f, 1.0f, 6.0f});
            camera->add<engine::Camera>();
            panel = &s.createObject("Panel");
            panel->transform().setPosition({200.0f, 200.0f, 0.0f});
            panel->add<engine::RectTransform>(glm::vec2(120.0f, 60.0f));
            panel->add<engine::Image>(glm::vec4(0.1f, 0.5f, 0.2f, 1.0f), engine::Image::Shape::Rectangle);
        });
        e.scenes().loadSceneNow(0);
        e.frame(1.0 / 60.0);
    }
    engine::Scene& scene() { return *e.activeScene(); }
    // Builds the UI geometry anew at each call and always for a 1280 by 720 window, so two results
    // can differ only through what changed in the scene between the calls.
    std::uint64_t ui() {
        engine::UiGeometry g(nullptr, nullptr);
        g.build(scene(), engine::UiViewport::fit(1280, 720), nullptr);
        return engine::uiSignature(g);
    }
};

}  // namespace

TEST(FrameSignature, AStillFrameKeepsItsSignatureWhateverTheClock) {
    Stage s;
    const std::uint64_t stage = engine::stageSignature(s.scene(), 1.0);
    const std::uint64_t ui = s.ui();
    // The engine's own clock moves on by a frame and the time passed below goes from 1.0 to 2.5,
    // so neither of them may reach the signature of a stage without waves.
    s.e.frame(1.0 / 60.0);
    EXPECT_EQ(engine::stageSignature(s.scene(), 2.5), stage) << "nothing moves with time here";
    EXPECT_EQ(s.ui(), ui);
}

TEST(FrameSignature, EveryVisibleChangeOfTheStageChangesIt) {
    // Each row makes one change to a stage of its own. Hiding the renderer and switching off the
    // whole object are separate rows because they go through different flags, as do a named
    // material color and the main one.
    const std::vector<std::pair<const char*, std::function<void(Stage&)>>> changes = {
        {"box moved", [](Stage& s) { s.box->transform().setPosition({0.0f, 0.1f, 0.0f}); }},
        {"camera turned", [](Stage& s) { s.camera->transform().setRotation(glm::quat(glm::vec3(0.0f, 0.1f, 0.0f))); }},
        {"field of view", [](Stage& s) { s.camera->get<engine::Camera>()->fieldOfView = 40.0f; }},
        {"paint", [](Stage& s) { s.material->setColor("_EmissionColor", glm::vec4(1.0f)); }},
        {"main color", [](Stage& s) { s.material->setColor(glm::vec4(0.1f, 0.1f, 0.9f, 1.0f)); }},
        {"box hidden", [](Stage& s) { s.box->get<engine::MeshRenderer>()->setEnabled(false); }},
        {"object off", [](Stage& s) { s.box->setActive(false); }},
        {"fog", [](Stage& s) { s.scene().system<engine::RenderSettings>().fogEnd = 300.0f; }},
        {"sun", [](Stage& s) { s.scene().system<engine::RenderSettings>().sunIntensity = 0.5f; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Stage s;
        // Both signatures use the time 1.0, so a difference can come only from the change and not
        // from the clock.
        const std::uint64_t before = engine::stageSignature(s.scene(), 1.0);
        change(s);
        EXPECT_NE(engine::stageSignature(s.scene(), 1.0), before);
    }
}

TEST(FrameSignature, WavesMakeTheClockCountAndTheUiChangesItsOwn) {
    Stage s;
    // The same stage with no wave set gives equal values at both times, which ties the difference
    // found below to the wave alone.
    EXPECT_EQ(engine::stageSignature(s.scene(), 1.0), engine::stageSignature(s.scene(), 2.0));
    s.material->wave = 0.4f;
    EXPECT_NE(engine::stageSignature(s.scene(), 1.0), engine::stageSignature(s.scene(), 2.0))
        << "the sea swells with time, so every frame differs";

    const std::uint64_t ui = s.ui();
    s.panel->get<engine::Image>()->color = glm::vec4(0.9f, 0.9f, 0.1f, 1.0f);
    EXPECT_NE(s.ui(), ui);
    // The new value becomes the starting point for the move, so recoloring and moving each have to
    // change the signature by themselves. Compared with the first value, the move would pass on
    // the strength of the new color.
    const std::uint64_t recolored = s.ui();
    s.panel->transform().setPosition({220.0f, 200.0f, 0.0f});
    EXPECT_NE(s.ui(), recolored);
}
