/*
 * Builds the first scene: an object running Startup, and a splash with the game's title over a
 * plain dark backdrop.
 */
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Startup.h"
#include "game/scenes/SceneBuilders.h"

namespace game {

void buildBootScene(engine::Scene& scene) {
    engine::Object& boot = scene.createObject("Boot");
    boot.add<Startup>();

    // A splash while the menu loads behind it.
    engine::Object& splash = scene.createObject("Splash");
    // The centre of the 1280 by 720 area that the backdrop fills.
    splash.transform().setPosition({640.0f, 360.0f, 0.0f});
    splash.add<engine::RectTransform>().size = {1280.0f, 720.0f};
    auto& backdrop = splash.add<engine::Image>();
    backdrop.color = {0.08f, 0.12f, 0.22f, 1.0f};

    // A child of the splash with no position of its own, so it is placed relative to the backdrop.
    engine::Object& title = scene.createObject("Title", &splash);
    title.add<engine::RectTransform>().size = {800.0f, 120.0f};
    auto& text = title.add<engine::Text>("SKYRAMP", 96.0f);
    text.bold = true;
    text.color = {1.0f, 0.78f, 0.2f, 1.0f};
}

}  // namespace game
