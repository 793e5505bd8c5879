// CheckpointController: the player car's restore point, saved at each checkpoint.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace game {

class CheckpointController : public engine::Component {
public:
    // Carried across scenes: the restore point and the camera view it was saved with.
    static inline bool isCheckpoint = false;
    static inline glm::vec3 Pos{0.0f};
    static inline glm::quat Rot{1.0f, 0.0f, 0.0f, 0.0f};
    static inline std::int32_t saveView = 0;
};

}  // namespace game
