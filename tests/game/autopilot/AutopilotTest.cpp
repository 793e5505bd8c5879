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
#include "game/scenes/GameSetup.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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
                w.heldWhileDriving = w.heldWhileDriving && vehicle::DriveControls::heldInputs().throttle.has_value();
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
                w.heldAfterFinish = vehicle::DriveControls::heldInputs().any() || pilot.driving();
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

TEST(Autopilot, WinsLevelOneInTheFastestCar) {
    engine::Log::setEcho(false);
    const Watch w = driveLevel(1, 6);
    EXPECT_FALSE(w.failShown);
    ASSERT_TRUE(w.finished);
    EXPECT_GT(w.timeLeft, 0.1f * 60.0f);
    EXPECT_FALSE(w.heldAfterFinish);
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
        EXPECT_TRUE(vehicle::DriveControls::heldInputs().throttle.has_value()) << "it drives once the clock runs";
        EXPECT_TRUE(game::Autopilot::disengage(*engine.activeScene()));
        EXPECT_FALSE(vehicle::DriveControls::heldInputs().any());
        host.runFrames(10);
        EXPECT_FALSE(vehicle::DriveControls::heldInputs().any()) << "and stays off";
    }
    engine::KeyValueStore::setCurrent(nullptr);
}

}  // namespace
