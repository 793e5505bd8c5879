// Camera cycling, spinning props and the placement helpers.
#include "LevelTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/level/CameraChange.h"
#include "game/level/EnablePlayer.h"
#include "game/level/PlayerPos.h"
#include "game/level/RotateCam.h"
#include "game/level/RotateCheckpoint.h"
#include "game/level/Rotation.h"
#include "game/level/StartCarPos.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <array>

using leveltest::World;

namespace {

// Angle turned about each own axis, degrees, read back from a rotation that started at identity.
float angleAbout(const engine::Object& o, const glm::vec3& axis) {
    const glm::quat q = o.transform().localRotation();
    const float angle = glm::degrees(glm::angle(q));
    const glm::vec3 turnedAxis = glm::axis(q);
    // The dot product is 1 for a turn about the asked axis, 0 for one at right angles and -1 for
    // the opposite direction. A 14 degree turn about Y thus reads 14 for Y and 0 for X. At
    // identity the angle is 0, so the axis glm picks does not matter.
    return angle * glm::dot(turnedAxis, axis);
}

}  // namespace

TEST(CameraChange, CyclesThroughTheThreeCamerasAndBackToTheFollowCamera) {
    std::array<engine::Object*, 4> cams{};
    game::CameraChange* change = nullptr;
    World w([&](engine::Scene& s) {
        for (int k = 0; k < 4; ++k) {
            cams[static_cast<std::size_t>(k)] = &s.createObject("cam" + std::to_string(k));
        }
        // Only cams[3], the follow camera, is left showing, which is the state the first press
        // starts from.
        for (int k = 0; k < 3; ++k) {
            cams[static_cast<std::size_t>(k)]->setActive(false);
        }
        change = &s.createObject("button").add<game::CameraChange>();
        change->cam1 = cams[0];
        change->cam2 = cams[1];
        change->cam3 = cams[2];
        change->mainCam = cams[3];
    });
    w.frames(1);
    // Drops what loading and the first frame logged, so the message checked at the end must come
    // from a press.
    engine::Log::clear();
    // Each press shows exactly one camera: cam1, cam2, cam3, then the follow camera again.
    for (int press = 0; press < 8; ++press) {
        change->CamChangeMethod();
        // Press 0 shows cams[0], press 3 the follow camera at index 3, and press 4 starts over.
        // Eight presses make two full rounds.
        const std::size_t shown = static_cast<std::size_t>(press % 4);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(cams[k]->activeSelf(), k == shown) << "press " << press << " camera " << k;
        }
    }
    // After two whole rounds the next press would show cam1 again.
    EXPECT_EQ(change->nextView(), 1);
    EXPECT_TRUE(engine::Log::contains("Change Camera"));
}

TEST(RotateCam, TurnsSlowlyForHalfASecondThenOneDegreePerFrameAboutTheFirstAxisOnly) {
    game::RotateCam* spin = nullptr;
    engine::Object* prop = nullptr;
    World w([&](engine::Scene& s) {
        prop = &s.createObject("prop");
        spin = &prop->add<game::RotateCam>();
        spin->rotateX = true;
        spin->rotateY = true;  // X wins
    });
    w.frames(10);
    EXPECT_NEAR(angleAbout(*prop, {1, 0, 0}), 1.0f, 1e-3);  // 10 frames × 0.1
    EXPECT_NEAR(angleAbout(*prop, {0, 1, 0}), 0.0f, 1e-3);
    w.frames(31);  // 0.5 s of game time has passed: the wait ended this frame
    EXPECT_FLOAT_EQ(spin->speed(), 1.0f);

    // Per frame, so twice the frame rate turns twice as fast; and pausing does not stop it.
    prop->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    // With game time stopped, 20 frames at one degree each must still give 20 degrees.
    w.engine.time().setTimeScale(0.0f);
    w.frames(20, 1.0 / 60.0);
    EXPECT_NEAR(angleAbout(*prop, {1, 0, 0}), 20.0f, 1e-2);
    prop->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    // 1/6 s in steps of 1/30 s is 5 frames, hence 5 degrees; at 60 frames per second the same time
    // would give 10.
    w.run(1.0 / 6.0, 1.0 / 30.0);  // the same time at 30 frames per second
    EXPECT_NEAR(angleAbout(*prop, {1, 0, 0}), 5.0f, 1e-2);

    // Each activation starts slow again.
    w.engine.time().setTimeScale(1.0f);
    prop->setActive(false);
    prop->setActive(true);
    // Checked without running a frame, so the activation itself must put the slow speed back.
    EXPECT_FLOAT_EQ(spin->speed(), 0.1f);
}

TEST(Rotation, TurnsEveryChosenAxisByGameTimeAndStandsStillWhilePaused) {
    engine::Object* both = nullptr;
    engine::Object* marker = nullptr;
    World w([&](engine::Scene& s) {
        both = &s.createObject("both");
        auto& r = both->add<game::Rotation>();
        r.x = true;
        r.y = true;
        r.speed = 90.0f;
        marker = &s.createObject("marker");
        auto& c = marker->add<game::RotateCheckpoint>();
        c.rotateZ = true;
        c.rotateY = true;  // Y comes before Z
    });
    w.frames(1);
    // Clears the first frame's turn from this object only. The marker keeps its own, which is why
    // it counts 7 frames below and this one 6.
    both->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    w.frames(6);  // 0.1 s
    const glm::quat q = both->transform().localRotation();
    // At 90 degrees per second a 1/60 s frame turns 1.5 degrees. X is applied before Y in every
    // frame, each about the object's own axis; the order matters because such turns do not
    // commute.
    const glm::quat expected = [] {
        glm::quat e(1, 0, 0, 0);
        for (int i = 0; i < 6; ++i) {
            e = e * glm::angleAxis(glm::radians(1.5f), glm::vec3(1, 0, 0));
            e = e * glm::angleAxis(glm::radians(1.5f), glm::vec3(0, 1, 0));
        }
        return e;
    }();
    // q and -q are the same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5);
    EXPECT_NEAR(angleAbout(*marker, {0, 1, 0}), 14.0f, 1e-2);  // 7 frames × 2 degrees, about Y

    w.engine.time().setTimeScale(0.0f);
    const glm::quat before = both->transform().localRotation();
    w.frames(30);
    EXPECT_NEAR(std::abs(glm::dot(before, both->transform().localRotation())), 1.0f, 1e-6);
}

TEST(Placement, PlayerPosAndStartCarPosTakeTheMarkersPositionOnEachActivation) {
    engine::Object* marker = nullptr;
    engine::Object* follower = nullptr;
    engine::Object* starter = nullptr;
    World w([&](engine::Scene& s) {
        marker = &s.createObject("marker");
        marker->transform().setPosition({3, 4, 5});
        // Turned so that a copied rotation would be noticed: w would be about 0.71 instead of 1.
        marker->transform().setEulerAngles({0, 90, 0});
        follower = &s.createObject("follower");
        follower->add<game::PlayerPos>().pos = marker;
        starter = &s.createObject("starter");
        starter->add<game::StartCarPos>().CarPos = marker;
    });
    // No frame has run yet, so both helpers must have placed their objects while the scene was
    // loading.
    for (engine::Object* o : {follower, starter}) {
        EXPECT_EQ(o->transform().position(), glm::vec3(3, 4, 5));
        EXPECT_NEAR(std::abs(o->transform().rotation().w), 1.0f, 1e-6) << "the rotation stays";
    }
    marker->transform().setPosition({-1, 0, 2});
    // Only the follower is activated again. The starter has to stay at the old place, which shows
    // that moving the marker alone does nothing.
    follower->setActive(false);
    follower->setActive(true);
    EXPECT_EQ(follower->transform().position(), glm::vec3(-1, 0, 2));
    EXPECT_EQ(starter->transform().position(), glm::vec3(3, 4, 5));
}

TEST(Placement, EnablePlayerShowsTheSelectedCarsChildOnly) {
    engine::Object* holder = nullptr;
    World w(
        [&](engine::Scene& s) {
            holder = &s.createObject("cars");
            // Hidden before EnablePlayer is added, so that its activation comes only when the test
            // shows the holder, with all ten children in place.
            holder->setActive(false);
            for (int n = 1; n <= 10; ++n) {
                s.createObject("Car #" + std::to_string(n), holder).setActive(false);
            }
            holder->add<game::EnablePlayer>();
        },
        1, 7);
    holder->setActive(true);
    for (std::size_t k = 0; k < 10; ++k) {
        // Car 7 is child 6, as children count from 0 in the order they were created.
        EXPECT_EQ(holder->child(k)->activeInHierarchy(), k == 6) << k;
    }
}
