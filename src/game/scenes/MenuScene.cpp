#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneBuilders.h"

namespace game {

// The menu's panels come with the menu; until then the scene shows its name so that the boot
// flow can be seen and tested end to end.
void buildMenuScene(engine::Scene& scene) {
    engine::Object& root = scene.createObject("MainMenu");
    root.transform().setPosition({640.0f, 360.0f, 0.0f});
    root.add<engine::RectTransform>().size = {1280.0f, 720.0f};
    root.add<engine::Image>().color = {0.1f, 0.16f, 0.3f, 1.0f};
    engine::Object& title = scene.createObject("Title", &root);
    title.add<engine::RectTransform>().size = {800.0f, 100.0f};
    title.add<engine::Text>("Main menu", 64.0f);
}

}  // namespace game
