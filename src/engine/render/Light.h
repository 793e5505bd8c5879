// Light: the scene's sun, a directional light shining along its object's -Z; it overrides the
// sun of the scene's RenderSettings while it is active and enabled.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};  // sRGB fractions 0..1
    float intensity = 1.0f;                // multiplier, 0..4
    bool shadows = true;                   // casts the scene's shadow map

    // Unit vector the light travels along (world space).
    glm::vec3 direction() const;
};

}  // namespace engine
