#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneBuilders.h"

namespace game {

// The level run is built here once its components exist; for now the scene only names itself.
void buildGameplayScene(engine::Scene& scene) {
    engine::Object& hud = scene.createObject("HUD");
    hud.transform().setPosition({640.0f, 680.0f, 0.0f});
    hud.add<engine::RectTransform>().size = {600.0f, 60.0f};
    hud.add<engine::Text>("Gameplay", 40.0f);
}

}  // namespace game
