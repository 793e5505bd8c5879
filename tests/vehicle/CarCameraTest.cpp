// The follow camera: nitro view, following behind the car, walls, clearing the target.
#include "VehicleTestSupport.h"

#include "vehicle/CarCamera.h"

#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace vehicle_test;
using vehicle::CarCamera;

namespace {

// A car on a floor, and a camera following it, run at 60 frames per second.
struct CameraScene {
    // Before the scenario: its builder fills them in.
    CarCamera* camera = nullptr;
    bool nitro = false;
    // Members are initialised in the order they are declared. Were this one first, the null
    // initialiser of the camera pointer would run after the builder and wipe out what it had set.
    CarScenario sc;

    // The optional extra puts obstacles such as walls into the scene beside the floor. It is
    // checked before the call because calling an empty std::function throws.
    explicit CameraScene(std::function<void(engine::Scene&)> extra = {})
        : sc(cars().at(0),
             [extra](engine::Scene& s) {
                 flatFloor(s);
                 if (extra) {
                     extra(s);
                 }
             },
             [this](engine::Scene& s, vehicle::CarParts& car) {
                 engine::Object& o = s.createObject("CarCam");
                 o.add<engine::Camera>();
                 camera = &o.add<CarCamera>();
                 camera->distance = 6.0f;
                 camera->height = 2.0f;
                 camera->normalFieldOfView = 60.0f;
                 // The hook reads the flag through this object's address, so a CameraScene must
                 // stay where it was built and not be copied or moved.
                 camera->nitroActive = [this] { return nitro; };
                 camera->setTarget(car.controller);
             }) {}

    // Each frame lasts exactly 1/60 s, so a count of frames is also a time: 60 frames are one
    // second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            sc.engine().frame(1.0 / 60.0);
        }
    }
    glm::vec3 cameraPosition() { return camera->transform().position(); }
};

}  // namespace

TEST(CarCamera, NitroWidensTheViewStepByStepUpTo120AndEasesBackAfter) {
    CameraScene cs;
    cs.frames(10);
    ASSERT_FLOAT_EQ(cs.camera->fieldOfView(), 60.0f);
    cs.nitro = true;
    // 100 frames of 0.06 degrees add 6 to the normal 60.
    cs.frames(100);
    // 3 × 0.02 degrees per camera frame, whatever the frame time.
    EXPECT_NEAR(cs.camera->fieldOfView(), 66.0f, 1e-3f);
    // The widened angle must also reach the engine's camera component, which is a separate value.
    EXPECT_NEAR(cs.camera->object().get<engine::Camera>()->fieldOfView, 66.0f, 1e-3f);
    float widest = 0.0f;
    // The 54 degrees still to go take 900 frames, so 1000 are enough to reach the limit. The
    // widest value is kept frame by frame, so a brief overshoot past 120 would show as well.
    for (int i = 0; i < 1000; ++i) {
        cs.frames(1);
        widest = std::max(widest, cs.camera->fieldOfView());
    }
    EXPECT_FLOAT_EQ(widest, 120.0f);
    EXPECT_FLOAT_EQ(cs.camera->fieldOfView(), 120.0f);

    cs.nitro = false;
    cs.frames(1);
    // The first frame closes 5 × 1/60 of the gap.
    EXPECT_NEAR(cs.camera->fieldOfView(), 120.0f - 60.0f * 5.0f / 60.0f, 1e-3f);
    float previous = cs.camera->fieldOfView();
    // Each frame leaves 11/12 of the gap, so the view narrows every time but ever more slowly.
    // After 60 frames about 0.3 of the 60 degrees remain, within the half degree allowed below.
    for (int i = 0; i < 59; ++i) {
        cs.frames(1);
        EXPECT_LT(cs.camera->fieldOfView(), previous);
        previous = cs.camera->fieldOfView();
    }
    EXPECT_NEAR(cs.camera->fieldOfView(), 60.0f, 0.5f);
    cs.frames(120);
    EXPECT_NEAR(cs.camera->fieldOfView(), 60.0f, 1e-3f);
}

TEST(CarCamera, WithoutAGameHookTheCarsBoostWidensTheView) {
    CameraScene cs;
    // With the hook empty, the test's own nitro flag is out of play and the view has to follow the
    // car's boost. 30 frames could add up to 1.8 degrees, so the bound of 61 leaves some room.
    cs.camera->nitroActive = nullptr;
    cs.sc.drive({1.0f, 0.0f, 0.0f, false, true});
    cs.frames(30);
    EXPECT_GT(cs.camera->fieldOfView(), 61.0f);
}

TEST(CarCamera, FollowsBehindTheCarAndLooksAtIt) {
    CameraScene cs;
    cs.sc.drive({1.0f, 0.0f, 0.0f, false, false});
    cs.frames(240);
    const glm::vec3 car = cs.sc.root().transform().position();
    const glm::vec3 cam = cs.cameraPosition();
    // Makes sure the car has really gone far, or a camera left at its start could pass the checks
    // that follow.
    ASSERT_LT(car.z, -50.0f);
    EXPECT_GT(cam.z, car.z + 4.0f);  // behind: the car drives towards -Z
    EXPECT_LT(cam.z, car.z + 9.0f);
    EXPECT_NEAR(cam.y, car.y + 2.0f, 0.3f);
    EXPECT_NEAR(cam.x, car.x, 0.3f);
    const glm::vec3 toCar = glm::normalize(car + glm::vec3(0, 1, 0) - cam);
    // The camera aims at a point 1 m above the car's origin; 0.999 allows an error of about 2.5
    // degrees.
    EXPECT_GT(glm::dot(cs.camera->transform().forward(), toCar), 0.999f);
}

TEST(CarCamera, IsPulledInFrontOfAWallBehindTheCar) {
    CameraScene cs([](engine::Scene& s) { slab(s, "Wall", {0, 2, 3.5f}, {20, 6, 1}); });
    cs.frames(30);
    // The wall's near face is at z = 3; the camera would sit at z = 6 without it.
    EXPECT_LT(cs.cameraPosition().z, 3.0f);
    // Nor may it be pulled all the way onto the car, which stands at the origin.
    EXPECT_GT(cs.cameraPosition().z, 0.5f);
}

TEST(CarCamera, EasesBackOutWhenTheWayClearsInsteadOfJumping) {
    // Filled in while the constructor below builds the scene, so it is set before the first frame.
    engine::Object* wall = nullptr;
    CameraScene cs([&wall](engine::Scene& s) { wall = &slab(s, "Wall", {0, 2, 3.5f}, {20, 6, 1}); });
    cs.frames(30);
    const float pulled = cs.cameraPosition().z;
    ASSERT_LT(pulled, 3.0f);
    wall->setActive(false);
    cs.frames(1);
    const float first = cs.cameraPosition().z;
    EXPECT_GT(first, pulled);
    // More than 3 m lie between the pulled-in place and the free one at z = 6, so a jump would far
    // exceed this bound.
    EXPECT_LT(first - pulled, 0.5f) << "one frame goes a small share of the way";
    cs.frames(90);
    EXPECT_NEAR(cs.cameraPosition().z, 6.0f, 0.3f);
}

// The cinematic rig: a lens moved by its own clip, which is what is kept in sight and aimed.
TEST(CarCamera, ALensOfItsOwnIsPulledOutOfWallsAndTheFloorAndAimedAtTheCar) {
    struct Case {
        const char* what;
        glm::vec3 lensInRig;  // where the lens's clip puts it
    };
    const Case cases[] = {
        {"inside the wall beside the car", {-6.0f, 0.0f, -6.0f}},
        {"below the floor", {0.0f, -4.0f, -3.0f}},
    };
    for (const Case& c : cases) {
        // The wall is 2 m thick around x = -6, so it reaches from -7 to -5, and the first case
        // puts the lens in the middle of it.
        CameraScene cs([](engine::Scene& s) { slab(s, "Wall", {-6, 2, 0}, {2, 6, 20}); });
        engine::Object& lens = cs.sc.engine().activeScene()->createObject("Lens", &cs.camera->object());
        cs.camera->lens = lens.handle();
        for (int i = 0; i < 20; ++i) {
            // Set again before each frame because the camera moves the lens. Without this, later
            // frames would start from a place already corrected.
            lens.transform().setLocalPosition(c.lensInRig);  // as its clip does every frame
            cs.frames(1);
        }
        const glm::vec3 look = cs.sc.root().transform().position() + glm::vec3(0, 1, 0);
        const glm::vec3 at = lens.transform().position();
        EXPECT_GT(at.x, -5.0f) << c.what << ": in front of the wall's face";
        EXPECT_GT(at.y, 0.0f) << c.what << ": above the floor";
        EXPECT_GT(glm::dot(lens.transform().forward(), glm::normalize(look - at)), 0.999f) << c.what;
        // Only the lens is corrected. Moving the rig too would shift the frame in which the lens's
        // clip is played.
        EXPECT_NEAR(cs.cameraPosition().z, 6.0f, 0.3f) << c.what << ": the rig itself is not pulled in";
    }
}

TEST(CarCamera, ClearingTheTargetStopsFollowing) {
    CameraScene cs;
    cs.frames(30);
    cs.camera->setTarget(nullptr);
    // Taken after the target is cleared and compared exactly below: the camera may not drift at
    // all.
    const glm::vec3 parked = cs.cameraPosition();
    cs.sc.drive({1.0f, 0.0f, 0.0f, false, false});
    cs.frames(120);
    // Shows that the car did drive off, so the camera's standing still means something.
    EXPECT_LT(cs.sc.root().transform().position().z, -10.0f);
    EXPECT_EQ(cs.cameraPosition(), parked);
    EXPECT_EQ(cs.camera->target(), nullptr);
}

TEST(CarCamera, LookBackAndViewsMoveTheCamera) {
    CameraScene cs;
    cs.frames(60);
    const float behind = cs.cameraPosition().z;
    cs.camera->lookBack = true;
    // Snapping skips the easing, so a single frame is enough to see the new place.
    cs.camera->snapToTarget();
    cs.frames(1);
    EXPECT_LT(cs.cameraPosition().z, -5.0f);  // in front of the car, looking back
    // It now faces +Z, back towards the car, where the normal view faces -Z.
    EXPECT_GT(cs.camera->transform().forward().z, 0.9f);
    cs.camera->lookBack = false;
    cs.camera->cycleView();
    cs.camera->snapToTarget();
    cs.frames(1);
    // The first view is number 0, so one step of the cycle gives 1.
    EXPECT_EQ(cs.camera->view(), 1);
    EXPECT_GT(cs.cameraPosition().z, behind + 2.0f);  // the far chase view
}
