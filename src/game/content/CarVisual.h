// CarVisual: puts a car model into a scene as objects: the body, four wheels, and under each
// wheel a holder whose children 0..6 are the seven rim styles (one active).
#pragma once

#include "engine/core/Fwd.h"
#include "game/content/CarModels.h"

#include <array>

namespace game {

struct CarVisual {
    engine::Object* root = nullptr;               // the car frame (see CarDimensions)
    engine::Object* body = nullptr;               // MeshRenderer: body, trim, lights
    std::array<engine::Object*, 4> wheels{};      // FL, FR, RL, RR: spin about local X; steer about Y
    std::array<engine::Object*, 4> rimHolders{};  // children 0..6: rim styles, only `rimStyle` active
};

// Builds the objects under `parent` (nullptr: a root). `rimStyle` outside 0..6 shows no rim.
// Rim style k draws with `rimMaterials[k]` when given, else with `materials.rim`.
CarVisual addCarVisual(engine::Scene& scene, engine::Object* parent, const CarModel& model, const CarMaterials& materials,
                       int rimStyle,
                       const std::array<std::shared_ptr<engine::Material>, kRimStyleCount>* rimMaterials = nullptr);

}  // namespace game
