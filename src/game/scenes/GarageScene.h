// GarageScene: builds the garage into the menu scene's "Garage" panel (docs/garage.md lists its paths).
#pragma once

namespace engine {
class AudioSource;
class Object;
class Scene;
}  // namespace engine

namespace game {

class MainMenu;

// Fills `garagePanel` (the menu root's child 7) with the garage and fits the showroom's ten car
// models for it: shared paint materials, seven rim styles on every wheel, wheel colliders and a
// controller per car. `click` is the menu's interface click. Call after the home and showroom
// panels are built.
void buildGaragePanel(engine::Scene& scene, engine::Object& garagePanel, MainMenu& menu, engine::AudioSource& click);

}  // namespace game
