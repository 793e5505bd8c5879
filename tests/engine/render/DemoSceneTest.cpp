// The demo scene of plain shapes: its own block car, or the caller's car at the spot it offers,
// with the chase camera behind whichever car stands there.
#include "MeshChecks.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

using rendertest::isClosed;
using rendertest::isValidMesh;

namespace {

// Registers scene 0 with a callback that fills made, then loads it at once, so the objects exist
// by the time made is returned. The callback holds references to made and options, which are gone
// once this function returns, so scene 0 must not be loaded again afterwards. The caller keeps the
// engine alive for as long as it uses the returned pointers.
engine::DemoSceneObjects buildDemo(engine::Engine& e, const engine::DemoSceneOptions& options) {
    engine::DemoSceneObjects made;
    e.scenes().registerScene(0, "demo", [&](engine::Scene& s) { made = engine::renderDemoScene(s, options); });
    e.scenes().loadSceneNow(0);
    return made;
}

}  // namespace

TEST(DemoScene, WithoutACarOfItsOwnTheBlockCarStandsOnTheDeckUnderTheCamera) {
    engine::Engine e;
    const engine::DemoSceneObjects made = buildDemo(e, {});
    ASSERT_NE(made.car, nullptr);
    ASSERT_NE(made.camera, nullptr);
    EXPECT_EQ(made.car->tag(), "Player");
    ASSERT_NE(made.car->get<engine::MeshRenderer>(), nullptr);
    EXPECT_NEAR(made.car->transform().position().y, engine::kDemoDeckY, 1e-4f);
    // The camera looks down at the car from behind and above.
    ASSERT_NE(made.camera->get<engine::Camera>(), nullptr);
    EXPECT_GT(made.camera->transform().position().y, made.car->transform().position().y);
    const glm::vec3 toCar = made.car->transform().position() - made.camera->transform().position();
    // A camera looks along its own -Z, so turning that axis by the camera's rotation gives the
    // view direction.
    const glm::vec3 forward = made.camera->transform().rotation() * glm::vec3(0, 0, -1);
    // Both vectors have length one, so the dot product is the cosine of the angle between them:
    // above 0.9 means the car lies within about 26 degrees of the middle of the view.
    EXPECT_GT(glm::dot(glm::normalize(toCar), forward), 0.9f);
    EXPECT_NE(e.activeScene()->find("Canvas"), nullptr) << "the HUD is on by default";
}

TEST(DemoScene, TheCallersCarTakesTheSpotAndTheHudCanBeLeftOut) {
    engine::Engine e;
    glm::vec3 offered(0.0f);
    engine::Object* own = nullptr;
    engine::DemoSceneOptions options;
    options.hud = false;
    // Runs while buildDemo loads the scene, so offered and own are set before the checks below
    // read them.
    options.addCar = [&](engine::Scene& s, const glm::vec3& position, const glm::quat& rotation) {
        offered = position;
        own = &s.createObject("MyCar");
        own->transform().setPosition(position);
        own->transform().setRotation(rotation);
        return own;
    };
    const engine::DemoSceneObjects made = buildDemo(e, options);
    EXPECT_EQ(made.car, own);
    // The callback sets no tag, so "Player" can only have been put on the car by renderDemoScene.
    EXPECT_EQ(own->tag(), "Player");
    EXPECT_NEAR(offered.y, engine::kDemoDeckY, 1e-4f);
    EXPECT_EQ(e.activeScene()->find("Car"), nullptr) << "no block car beside the caller's";
    EXPECT_EQ(e.activeScene()->find("Canvas"), nullptr);
}

TEST(DemoScene, ItsRoadAndCarAreClosedMeshesWithTheirParts) {
    const auto road = engine::demoRoadMesh(30.0f, 10.0f, -20.0f);
    EXPECT_TRUE(isValidMesh(*road));
    EXPECT_TRUE(isClosed(*road));
    // The surface at y = 0 and the pillar down to the ground.
    EXPECT_NEAR(road->bounds().max.y, 0.8f, 1e-4f);
    // The third argument comes back as the lowest point of the mesh, which shows that the pillar
    // reaches exactly to the height asked for.
    EXPECT_NEAR(road->bounds().min.y, -20.0f, 1e-4f);
    const auto car = engine::demoCarMesh();
    EXPECT_TRUE(isValidMesh(*car));
    EXPECT_TRUE(isClosed(*car));
    ASSERT_EQ(car->parts().size(), 2u);
    EXPECT_NEAR(car->bounds().min.y, 0.0f, 1e-4f) << "the wheels stand on the ground";
}
