// LayoutTestSupport: the real menu scene with its layout editor, headless, on an in-memory profile.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/controls/ControlPlaces.h"
#include "game/controls/buttonIndex.h"
#include "game/controls/buttonset.h"
#include "game/scenes/GameSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace layouttest {

// Runs the installed game around its menu scene and gives tests short ways to open the layout
// editor, press its buttons and read back their place, size and opacity. The constructor makes the
// in-memory store current before installing the game; openEditor then has to come before the
// helpers that look inside the editor, since they search the active scene by path. The current
// store, the log and the drag flags are shared by the process, so one world at a time may be
// alive.
struct LayoutWorld {
    // Declared before the engine and so destroyed after it; the host, which is built on the
    // engine, goes first.
    engine::KeyValueStore store{std::filesystem::path()};  // in memory
    engine::Engine engine;
    engine::HeadlessHost host{engine};

    LayoutWorld() {
        engine::KeyValueStore::setCurrent(&store);
        engine::Log::setEcho(false);
        engine::Log::clear();
        game::installGame(engine);
        // The level is not under test here: an empty stand-in.
        engine.scenes().registerScene(game::kGameplayScene, "Gameplay",
                                      [](engine::Scene& s) { s.createObject("GameplayStandIn"); });
        // These statics outlive a world: a test that ended in mid-drag would hand its flag to the
        // next one.
        game::buttonset::move = false;
        game::buttonIndex::i = 0;
    }
    ~LayoutWorld() {
        // Unloaded while the store is still current, so objects going down with their scene do not
        // find it gone.
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }

    // A fresh menu scene, then the editor opened from the settings as the player opens it, and
    // the editor's first frame (its components' start).
    void openEditor() {
        engine.scenes().loadSceneNow(game::kMenuScene);
        host.runFrames(1);
        click("MainMenu/Home/Settings");
        click("MainMenu/Settings/Controls/Layout");
        host.runFrames(1);
    }
    // Rounds to the nearest frame at 60 a second: 0.5 s gives 30. Without the 0.5 a product of
    // 5.999 would be cut to 5 frames.
    void seconds(double s) { host.runFrames(static_cast<long>(s * 60.0 + 0.5)); }

    engine::Scene& scene() { return *engine.activeScene(); }
    engine::EventSystem& events() { return engine.system<engine::EventSystem>(); }
    engine::Object& at(const std::string& path) {
        engine::Object* o = scene().findPath(path);
        if (o == nullptr) {
            ADD_FAILURE() << "no object at " << path;
            // The recorded failure alone would let the test run on, and there is no object to
            // return a reference to; the throw ends it.
            throw std::runtime_error("no object at " + path);
        }
        return *o;
    }
    void click(const std::string& path) {
        const auto report = events().click(at(path));
        // A failed ASSERT returns from click only; the calling test carries on with its next line.
        ASSERT_TRUE(report.clicked) << path;
    }
    static std::string buttonPath(int k) {
        return std::string("MainMenu/Layout/") + game::kControlPlaces[static_cast<std::size_t>(k)].name;
    }
    engine::Object& button(int k) { return at(buttonPath(k)); }
    engine::Object& opacityRow(int k) { return at("MainMenu/Layout/Sliders/Opacity" + std::to_string(k)); }
    engine::Object& sizeRow(int k) { return at("MainMenu/Layout/Sliders/Size" + std::to_string(k)); }
    engine::Slider& opacitySlider(int k) { return *opacityRow(k).findChild("Slider")->get<engine::Slider>(); }
    engine::Slider& sizeSlider(int k) { return *sizeRow(k).findChild("Slider")->get<engine::Slider>(); }
    glm::vec3 position(int k) { return button(k).transform().position(); }
    glm::vec3 scale(int k) { return button(k).transform().localScale(); }
    float opacity(int k) { return button(k).get<engine::Image>()->color.a; }
    // Relies on the marker being the button's first child; a child added before it would be read
    // instead.
    bool markerShown(int k) { return button(k).child(0)->activeSelf(); }
    // A press and release at the button's center, a frame apart.
    void tap(int k) {
        events().press(button(k));
        host.runFrames(1);
        events().release(button(k));
        host.runFrames(1);
    }
};

inline glm::vec3 designedPosition(int k) {
    // The table has only x and y, so the designed depth is taken as 0.
    const glm::vec2 p = game::kControlPlaces[static_cast<std::size_t>(k)].position;
    return {p.x, p.y, 0.0f};
}

}  // namespace layouttest
