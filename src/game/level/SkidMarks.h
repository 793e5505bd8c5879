// SkidMarks: lays the tyre marks under a car's wheels while its tyres skid.
#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <array>

namespace vehicle {
class CarController;
}  // namespace vehicle

namespace game {

class SkidMarkPool;
class SkidSound;

// Sits on the car's root object after its SkidSound and marks the road under each wheel on the
// ground while SkidSound hears the tyres skid (the same condition, so what is seen matches what
// is heard): a strip every kStripLength of travel, into the scene's shared pool.
class SkidMarks : public engine::Component {
public:
    static constexpr float kStripLength = 0.6f;  // m of road between two strip ends

    SkidMarkPool* pool = nullptr;  // scene data: the scene's one pool

    void awake() override;
    void fixedUpdate() override;
    void onDisable() override;

private:
    vehicle::CarController* car_ = nullptr;
    SkidSound* skid_ = nullptr;
    std::array<glm::vec3, 4> last_{};
    std::array<bool, 4> laying_{};
};

}  // namespace game
