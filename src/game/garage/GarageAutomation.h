// GarageAutomation: makes the garage's shared paint and publishes its operations to the console.
#pragma once

namespace engine {
class Engine;
}

namespace game {

// Called once from installGame, on the main thread, before any scene loads.
void installGarage(engine::Engine& engine);

}  // namespace game
