// SceneBuilders: the functions that fill each of the game's scenes ("scene data").
#pragma once

namespace engine {
class Scene;
}

namespace game {

void buildBootScene(engine::Scene& scene);
void buildMenuScene(engine::Scene& scene);
void buildGameplayScene(engine::Scene& scene);
void buildEditorScene(engine::Scene& scene);

}  // namespace game
