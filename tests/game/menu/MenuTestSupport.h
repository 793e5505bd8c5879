// MenuTestSupport: the real menu scene, headless, on an in-memory profile.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/GameSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace menutest {

struct MenuWorld {
    engine::KeyValueStore store{std::filesystem::path()};  // in memory
    engine::Engine engine;
    engine::HeadlessHost host{engine};
    int gameplayBuilds = 0;

    MenuWorld() {
        engine::KeyValueStore::setCurrent(&store);
        engine::Log::setEcho(false);
        game::installGame(engine);
        // The level itself is not under test here: an empty stand-in records that it was loaded.
        engine.scenes().registerScene(game::kGameplayScene, "Gameplay", [this](engine::Scene& s) {
            ++gameplayBuilds;
            s.createObject("GameplayStandIn");
        });
        game::MainMenu::levelNo = 0;
        game::MainMenu::carNumber = 0;
        game::MainMenu::RewardedAd = false;
        game::MainMenu::RewardedAdfail = false;
    }
    ~MenuWorld() {
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    // Enters the menu scene afresh and runs its first frame.
    void enterMenu() {
        engine.scenes().loadSceneNow(game::kMenuScene);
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
    game::MainMenu& menu() { return *at("MainMenu").get<game::MainMenu>(); }
    engine::AudioSource& clickSource() { return *at("MainMenu").get<engine::AudioSource>(); }
    engine::EventSystem& events() { return engine.system<engine::EventSystem>(); }
    // A touch at the widget's center, routed like a real one; the receiver's path or "".
    std::string click(const std::string& path) {
        const auto report = events().click(at(path));
        return report.receiver != nullptr ? report.receiver->path() : std::string();
    }
    void seconds(double s) { host.runFrames(static_cast<long>(s * 60.0 + 0.5)); }
};

}  // namespace menutest
