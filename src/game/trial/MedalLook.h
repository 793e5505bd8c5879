// MedalLook: the color each medal is drawn in, on the results panel and the level map.
#pragma once

#include "game/trial/Medals.h"

#include <glm/glm.hpp>

namespace game::trial {

inline glm::vec4 medalColor(Medal medal) {
    switch (medal) {
        case Medal::Author:
            return {0.35f, 0.95f, 0.75f, 1.0f};  // green: the autopilot's own line
        case Medal::Gold:
            return {1.0f, 0.80f, 0.20f, 1.0f};
        case Medal::Silver:
            return {0.80f, 0.84f, 0.90f, 1.0f};
        case Medal::Bronze:
            return {0.85f, 0.52f, 0.28f, 1.0f};
        case Medal::None:
            break;
    }
    return {0.35f, 0.38f, 0.45f, 0.6f};
}

}  // namespace game::trial
