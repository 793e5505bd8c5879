// The autopilot on the real gameplay scene: it drives only through the player's inputs, uses the
// nitro control, lets go at the finish, and wins level 1 in the slowest and the fastest car.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Autopilot.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/level/TimerSeconds.h"
#include "game/level/healthbar.h"
#include "game/course/CourseReader.h"
#include "game/course/CoursePath.h"
#include "game/scenes/Courses.h"
#include "game/scenes/GameSetup.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

struct Watch {
    bool finished = false;
    bool failShown = false;
    bool heldWhileDriving = true;   // every driving frame had the autopilot's inputs held
    bool boosted = false;           // the car drove with nitro at some step
    bool meterDrained = false;      // the nitro meter went down while boosting
    bool heldAfterFinish = false;   // inputs still held once the clock stopped
    float timeLeft = 0.0f;
    float maxHealth = 0.0f;
    std::vector<game::JumpFlown> jumps;  // what the autopilot noted of each jump it drove
};

Watch driveLevel(int level, int car) {
    engine::KeyValueStore memory{std::filesystem::path{}};
    engine::KeyValueStore::setCurrent(&memory);
    Watch w;
    {
        engine::Engine engine;
        game::installGame(engine);
        engine::HeadlessHost host(engine, 50.0);
        EXPECT_TRUE(game::startLevelDirectly(engine, level, car));
        host.runFrames(2);
        engine::Scene* scene = engine.activeScene();
        EXPECT_NE(game::GamePlay::Instance, nullptr);
        if (scene == nullptr || game::GamePlay::Instance == nullptr) {
            engine::KeyValueStore::setCurrent(nullptr);
            return w;
        }
        game::GamePlay::Instance->skip();
        game::Autopilot& pilot = game::Autopilot::engage(*scene);
        bool clockRan = false;
        float lastHealth = 0.0f;
        for (int i = 0; i < 50 * 200; ++i) {
            host.runFrame();
            if (game::TimerSeconds::timerIsRunning) {
                // Its first step comes in the frame after the clock starts.
                if (!clockRan) {
                    clockRan = true;
                    continue;
                }
                w.maxHealth = std::max(w.maxHealth, game::healthbar::health);
                w.heldWhileDriving = w.heldWhileDriving && vehicle::DriveControls::heldInputs(engine).throttle.has_value();
                vehicle::CarController* c = vehicle::CarController::findPlayer(*scene);
                if (c != nullptr && c->appliedInputs().boost) {
                    w.boosted = true;
                    w.meterDrained = w.meterDrained || game::healthbar::health < lastHealth;
                }
                lastHealth = game::healthbar::health;
            } else if (clockRan) {
                w.timeLeft = game::TimerSeconds::timeRemaining;
                w.finished = w.timeLeft > 0.0f;
                host.runFrames(5);
                w.heldAfterFinish = vehicle::DriveControls::heldInputs(engine).any() || pilot.driving();
                w.jumps = pilot.jumpsFlown();
                break;
            }
            if (game::GamePlay::Instance->levelFailPanel != nullptr &&
                game::GamePlay::Instance->levelFailPanel->activeInHierarchy()) {
                w.failShown = true;
                break;
            }
        }
    }
    engine::KeyValueStore::setCurrent(nullptr);
    return w;
}

TEST(Autopilot, WinsLevelOneThroughThePlayersInputsAndNitro) {
    engine::Log::setEcho(false);
    const Watch w = driveLevel(1, 1);
    EXPECT_FALSE(w.failShown);
    ASSERT_TRUE(w.finished);
    EXPECT_GT(w.timeLeft, 0.1f * 60.0f);
    EXPECT_TRUE(w.heldWhileDriving);
    EXPECT_GT(w.maxHealth, 99.0f) << "a nitro pick-up filled the meter";
    EXPECT_TRUE(w.boosted) << "level 1 has nitro before its long straights";
    EXPECT_TRUE(w.meterDrained) << "the boost came through the meter";
    EXPECT_FALSE(w.heldAfterFinish) << "the finish brake must act";
}

// The fastest car would fly far past both landings at full speed; it brakes to the planned speed
// before each kicker and comes down on the landing, not beyond it.
TEST(Autopilot, WinsLevelOneInTheFastestCarLandingEachJumpOnItsLanding) {
    engine::Log::setEcho(false);
    const Watch w = driveLevel(1, 6);
    EXPECT_FALSE(w.failShown);
    ASSERT_TRUE(w.finished);
    EXPECT_GT(w.timeLeft, 0.1f * 60.0f);
    EXPECT_FALSE(w.heldAfterFinish);
    ASSERT_EQ(w.jumps.size(), 2u) << "level 1 has two jumps";
    for (const game::JumpFlown& j : w.jumps) {
        const float gap = j.reach - 0.5f * j.landingLength;
        EXPECT_NEAR(j.lipSpeed, j.planned, 2.5f) << "jump at " << j.lip << " m";
        EXPECT_GT(j.landedAt, gap) << "jump at " << j.lip << " m fell short";
        EXPECT_LT(j.landedAt, gap + j.landingLength) << "jump at " << j.lip << " m overshot its landing";
    }
}

// Flight without drag from the lip, stepped finely: where a take-off speed really comes down.
float landsAt(float speed, float pitch, float drop) {
    const float a = pitch * 3.14159265f / 180.0f;
    float x = 0.0f, y = 0.0f, vx = speed * std::cos(a), vy = speed * std::sin(a);
    for (int i = 0; i < 100000 && (vy > 0.0f || y > -drop); ++i) {
        const float dt = 1e-4f;
        x += vx * dt;
        y += vy * dt;
        vy -= 9.81f * dt;
    }
    return x;
}

TEST(Autopilot, TakeOffSpeedReachesTheDistanceAskedFor) {
    struct Case {
        float pitch, reach, drop;
    };
    // Level 1's kicker to its landing's middle, the huge jump's, a flat gap and a climb to the landing.
    for (const Case c : {Case{6, 36, 3.5f}, Case{7, 46.5f, 7}, Case{0, 20, 4}, Case{10, 30, -2}}) {
        const float v = game::takeOffSpeed(c.pitch, c.reach, c.drop);
        ASSERT_GT(v, 0.0f);
        EXPECT_NEAR(landsAt(v, c.pitch, c.drop), c.reach, 0.05f) << c.pitch << " deg, " << c.reach << " m";
    }
    EXPECT_EQ(game::takeOffSpeed(0, 20, -1), 0.0f) << "a landing above a flat lip cannot be reached";
    EXPECT_EQ(game::takeOffSpeed(5, 0, 2), 0.0f);
}

// The plan of level 10's jumps: every one wants about 29 m/s at the lip, well inside what clears
// the gap and what stays on the landing, and the kicker's start and climb come from its piece.
TEST(Autopilot, PlansEachJumpOfACourseFromItsPieces) {
    const game::CourseLoad load = game::loadCourseFile(game::courseFile(10));
    ASSERT_TRUE(load.ok()) << load.errorText();
    const game::CoursePath path(*load.course);
    const std::vector<game::JumpPlan> plans = game::planJumps(*load.course, path);
    ASSERT_EQ(plans.size(), 4u);
    for (const game::JumpPlan& j : plans) {
        const bool huge = j.landing - j.lip > 20.0f;
        EXPECT_NEAR(j.landing - j.lip, huge ? 24.0f : 16.0f, 0.01f);
        EXPECT_NEAR(j.lip - j.rampStart, huge ? 28.0f : 24.0f, 0.01f);
        EXPECT_NEAR(j.rise, huge ? 3.5f : 2.5f, 0.05f);
        EXPECT_NEAR(j.reach, (j.landing - j.lip) + 0.5f * (j.landingEnd - j.landing), 0.01f);
        EXPECT_GT(j.lipSpeed, 1.2f * j.slowest) << "the middle lies well past what only just clears";
        EXPECT_GT(j.lipSpeed, huge ? 26.0f : 24.0f);
        EXPECT_LT(j.lipSpeed, 32.0f);
    }
}

TEST(Autopilot, DisengagingLetsGoOfTheHeldInputs) {
    engine::KeyValueStore memory{std::filesystem::path{}};
    engine::KeyValueStore::setCurrent(&memory);
    {
        engine::Engine engine;
        game::installGame(engine);
        engine::HeadlessHost host(engine, 50.0);
        ASSERT_TRUE(game::startLevelDirectly(engine, 1, 1));
        host.runFrames(2);
        game::GamePlay::Instance->skip();
        game::Autopilot::engage(*engine.activeScene());
        host.runSeconds(8.5 + 2.0);
        EXPECT_TRUE(vehicle::DriveControls::heldInputs(engine).throttle.has_value()) << "it drives once the clock runs";
        EXPECT_TRUE(game::Autopilot::disengage(*engine.activeScene()));
        EXPECT_FALSE(vehicle::DriveControls::heldInputs(engine).any());
        host.runFrames(10);
        EXPECT_FALSE(vehicle::DriveControls::heldInputs(engine).any()) << "and stays off";
    }
    engine::KeyValueStore::setCurrent(nullptr);
}

}  // namespace
