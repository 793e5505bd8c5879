// GarageTestSupport: the real menu scene, headless, on an in-memory profile, with the garage at hand.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Material.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageTables.h"
#include "game/garage/VehicleSelection.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace garagetest {

// A color from bytes, as the garage's tables give them.
inline glm::vec4 bytes(int r, int g, int b, int a) { return game::colorFromBytes(r, g, b, a); }

struct GarageWorld {
    engine::KeyValueStore store{std::filesystem::path()};  // in memory
    engine::Engine engine;
    engine::HeadlessHost host{engine};

    GarageWorld() {
        engine::KeyValueStore::setCurrent(&store);
        engine::Log::setEcho(false);
        game::installGame(engine);
        game::MainMenu::levelNo = 0;
        game::MainMenu::carNumber = 0;
    }
    ~GarageWorld() {
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    void enterMenu() {
        engine.scenes().loadSceneNow(game::kMenuScene);
        host.runFrames(1);
    }
    // The menu, then the garage opened from home as a player would, with its first frame run.
    void openGarage() {
        enterMenu();
        click("MainMenu/Home/Garage");
        host.runFrames(1);
    }
    engine::Scene& scene() { return *engine.activeScene(); }
    engine::Object& at(const std::string& path) {
        engine::Object* o = scene().findPath(path);
        if (o == nullptr) {
            ADD_FAILURE() << "no object at " << path;
            throw std::runtime_error("no object at " + path);
        }
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return at(path).get<engine::Text>()->text; }
    engine::Slider& slider(const std::string& name) {
        return *at("MainMenu/Garage/SuspensionPanel/" + name).get<engine::Slider>();
    }
    game::VehicleSelection& garage() { return *at("MainMenu/Garage").get<game::VehicleSelection>(); }
    engine::AudioSource& garageSound() { return *at("MainMenu/Garage").get<engine::AudioSource>(); }
    std::string click(const std::string& path) {
        const auto report = engine.system<engine::EventSystem>().click(at(path));
        return report.receiver != nullptr ? report.receiver->path() : std::string();
    }
    // Shows car n in the showroom behind the garage, as the arrows do.
    void showCar(int n) {
        game::MainMenu::carNumber = n;
        at("MainMenu").get<game::MainMenu>()->SelectCar();
    }
};

inline void expectColor(const glm::vec4& actual, const glm::vec4& expected, const std::string& what) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(actual[k], expected[k], 1e-6f) << what << " component " << k;
    }
}

}  // namespace garagetest
