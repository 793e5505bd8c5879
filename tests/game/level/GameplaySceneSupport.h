// GameplaySceneSupport: the real gameplay scene, headless, with an in-memory profile.
#pragma once

#include "LevelTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/level/LevelAutomation.h"
#include "game/scenes/GameSetup.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace leveltest {

// Starts the real game on a chosen level and car, then lets a test find objects by path, click
// them and advance frames or seconds. The constructor makes the store current and resets the
// carried values before it installs the game and starts the level. The destructor unloads the
// scenes while that store is still current, and only then clears it. Path lookups go through at(),
// which throws on a wrong path instead of handing back null. The references it returns belong to
// the scene active at that moment, so look them up again after a reload.
struct GameplayRun {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::Engine engine;
    engine::HeadlessHost host{engine};

    explicit GameplayRun(int level = 1, int car = 1) {
        engine::KeyValueStore::setCurrent(&store);
        resetCarriedValues(level, car);
        game::installGame(engine);
        game::startLevelDirectly(engine, level, car);
    }
    ~GameplayRun() {
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    GameplayRun(const GameplayRun&) = delete;
    GameplayRun& operator=(const GameplayRun&) = delete;

    engine::Scene& scene() { return *engine.activeScene(); }
    engine::Object& at(const std::string& path) {
        engine::Object* o = scene().findPath(path);
        if (o == nullptr) {
            throw std::runtime_error("no object at " + path);
        }
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return at(path).get<engine::Text>()->text; }
    void click(const std::string& path) { engine.system<engine::EventSystem>().click(at(path)); }
    void frames(long n) { host.runFrames(n); }
    void seconds(double s) { host.runSeconds(s); }
    engine::Object& car(int n = 1) { return at("Cars/Car #" + std::to_string(n)); }
};

}  // namespace leveltest
