/*
 * Checks the pieces that decide what gets drawn and how: which camera is picked and its matrices,
 * materials shared between renderers, the frustum's sphere test, and the basic results of writing
 * a PNG. The camera tests build a scene through a registered function and keep pointers to
 * components that the scene owns. The other tests need no engine and work on values made on the
 * spot.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <fstream>

TEST(Camera, TheEnabledCameraOnAnActiveObjectWithTheHighestDepthDraws) {
    engine::Engine e;
    engine::Camera *low = nullptr, *high = nullptr, *latest = nullptr;
    engine::Object* highObject = nullptr;
    // The function runs when the scene is loaded, so the captured pointers are null until
    // loadSceneNow returns. `low` and `latest` keep the default depth and therefore tie.
    e.scenes().registerScene(0, "cams", [&](engine::Scene& s) {
        low = &s.createObject("low").add<engine::Camera>();
        highObject = &s.createObject("high");
        high = &highObject->add<engine::Camera>();
        high->depth = 2;
        latest = &s.createObject("latest").add<engine::Camera>();
    });
    e.scenes().loadSceneNow(0);
    e.frame(1.0 / 60.0);
    const auto all = e.activeScene()->findComponents<engine::Camera>();
    EXPECT_EQ(engine::Camera::pickActive(all), high);
    highObject->setActive(false);
    // Equal depth: the one made last wins.
    EXPECT_EQ(engine::Camera::pickActive(e.activeScene()->findComponents<engine::Camera>()), latest);
    latest->setEnabled(false);
    // pickActive has to filter by itself: `high` sits on an inactive object, `latest` is disabled
    // and the last entry is null, which leaves `low`.
    EXPECT_EQ(engine::Camera::pickActive({low, high, latest, nullptr}), low);
}

TEST(Camera, ViewLooksAlongMinusZAndProjectionSurvivesBadSettings) {
    engine::Engine e;
    engine::Camera* cam = nullptr;
    e.scenes().registerScene(0, "cam", [&](engine::Scene& s) {
        engine::Object& o = s.createObject("cam");
        o.transform().setPosition({1, 2, 3});
        o.transform().setEulerAngles({0, 90, 0});  // turned left: looks along -X
        cam = &o.add<engine::Camera>();
    });
    e.scenes().loadSceneNow(0);
    // The point lies 5 units from the camera along -X, the way it faces, so in view space it lands
    // on the axis at z = -5.
    const glm::vec4 ahead = cam->viewMatrix() * glm::vec4(1.0f - 5.0f, 2.0f, 3.0f, 1.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, -5.0f, 1e-4f);
    cam->fieldOfView = -10.0f;
    cam->nearClip = 0.0f;
    cam->farClip = -1.0f;
    // The angle is negative, the near plane is at zero, the far plane is behind it and the aspect
    // is zero. Used as they are, such values lead to divisions by zero, so the camera must replace
    // them.
    const glm::mat4 p = cam->projectionMatrix(0.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_TRUE(std::isfinite(p[c][r]));
        }
    }
}

TEST(Material, SharedMaterialsCarryNamedColorsToEveryRenderer) {
    auto paint = std::make_shared<engine::Material>(glm::vec4(0.05f, 0.05f, 0.05f, 1.0f));
    // Both renderers hold the same Material object, so a color set through one is read through the
    // other.
    engine::MeshRenderer showroom(nullptr, paint), inPlay(nullptr, paint);
    EXPECT_FALSE(paint->hasColor("_EmissionColor"));
    EXPECT_EQ(paint->emission(), glm::vec3(0.0f));
    showroom.material()->setColor("_EmissionColor", glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(inPlay.material()->emission(), glm::vec3(1.0f, 0.0f, 0.0f));
    inPlay.material()->setColor("_Color", glm::vec4(0.5f));
    EXPECT_EQ(showroom.material()->color(), glm::vec4(0.5f));
    // A name that was never set returns the caller's fallback.
    EXPECT_EQ(paint->getColor("_Missing", glm::vec4(7.0f)), glm::vec4(7.0f));
    // Parts past the material list use the last material; no list draws plain.
    auto glass = std::make_shared<engine::Material>();
    engine::MeshRenderer car(nullptr, std::vector<std::shared_ptr<engine::Material>>{paint, glass});
    EXPECT_EQ(car.materialFor(0), paint.get());
    // The list has two entries, so part 5 falls back to index 1.
    EXPECT_EQ(car.materialFor(5), glass.get());
    EXPECT_EQ(engine::MeshRenderer().materialFor(0), nullptr);
}

TEST(PngWriter, WritesAPictureAndRefusesBadInput) {
    const std::string path = testing::TempDir() + "skyramp_png_test.png";
    std::vector<std::uint8_t> pixels(4 * 3 * 4, 200);
    std::string error;
    ASSERT_TRUE(engine::writePng(path, 4, 3, pixels, error)) << error;
    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::remove(path.c_str());

    // 5 x 3 pixels need 60 bytes and the buffer holds 48, so the size is refused.
    EXPECT_FALSE(engine::writePng(path, 5, 3, pixels, error));
    EXPECT_NE(error.find("bad picture size"), std::string::npos);
    EXPECT_FALSE(engine::writePng("/no/such/folder/shot.png", 4, 3, pixels, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(Frustum, KeepsWhatTheCameraCanSeeAndDropsWhatIsBehindOrBeyond) {
    // At depth 10 this view reaches about 10.3 to each side. A sphere at x = 40 lies some 21 from
    // the side plane, so radius 1 misses and radius 35 reaches in.
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.5f, 100.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    const engine::Frustum f(proj * view);
    EXPECT_TRUE(f.intersectsSphere({0, 0, -10}, 1.0f));      // ahead
    EXPECT_FALSE(f.intersectsSphere({0, 0, 10}, 1.0f));      // behind
    EXPECT_FALSE(f.intersectsSphere({0, 0, -150}, 10.0f));   // past the far plane
    EXPECT_FALSE(f.intersectsSphere({40, 0, -10}, 1.0f));    // far off to the side
    EXPECT_TRUE(f.intersectsSphere({40, 0, -10}, 35.0f));    // big enough to reach into view
    EXPECT_TRUE(f.intersectsSphere({0, 0, 0.3f}, 1.0f));     // straddles the near plane
}
