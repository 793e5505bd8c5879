// LevelTestSupport: a small headless world for the level run's components, with the carried
// values put back to a fresh process's before each test.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/CheckpointController.h"
#include "game/level/GamePlay.h"
#include "game/level/PlayerScript.h"
#include "game/level/TimerSeconds.h"
#include "game/level/healthbar.h"
#include "game/menu/MainMenu.h"

#include <filesystem>
#include <functional>

namespace leveltest {

constexpr double kFrame = 1.0 / 60.0;

inline void resetCarriedValues(int level = 1, int car = 1) {
    game::MainMenu::levelNo = level;
    game::MainMenu::carNumber = car;
    game::GamePlay::isCheck = false;
    game::CheckpointController::isCheckpoint = false;
    game::CheckpointController::Pos = glm::vec3(0.0f);
    game::CheckpointController::Rot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    game::CheckpointController::saveView = 0;
    game::TimerSeconds::timeRemaining = 0.0f;
    game::TimerSeconds::timerIsRunning = false;
    game::healthbar::health = 0.0f;
    game::healthbar::noZ = false;
    game::PlayerScript::camView = 0;
}

// An engine with an in-memory profile and one scene at build index 2 (the gameplay scene's, so
// that the run controller's reloads come back to it); index 1 is an empty stand-in menu.
struct World {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::Engine engine;
    std::function<void(engine::Scene&)> build;

    explicit World(std::function<void(engine::Scene&)> builder, int level = 1, int car = 1) : build(std::move(builder)) {
        engine::KeyValueStore::setCurrent(&store);
        resetCarriedValues(level, car);
        engine.scenes().registerScene(0, "boot", [](engine::Scene&) {});
        engine.scenes().registerScene(1, "menu", [](engine::Scene&) {});
        engine.scenes().registerScene(2, "run", [this](engine::Scene& s) { build(s); });
        engine.scenes().loadSceneNow(2);
    }
    ~World() {
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    engine::Scene& scene() { return *engine.activeScene(); }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            engine.frame(dt);
        }
    }
    // Runs frames of `dt` until `seconds` of real time have passed.
    void run(double seconds, double dt = kFrame) { frames(static_cast<int>(seconds / dt + 0.5), dt); }
};

}  // namespace leveltest
