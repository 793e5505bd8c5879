// RenderSettings: a scene's sky, fog, sun and ambient light (scene.system<RenderSettings>()).
#pragma once

#include "engine/core/Scene.h"

#include <glm/glm.hpp>

namespace engine {

class RenderSettings : public SceneSystem {
public:
    explicit RenderSettings(Scene& /*scene*/) {}

    // All colors are sRGB fractions 0..1.
    glm::vec3 skyTopColor{0.20f, 0.45f, 0.85f};      // straight up
    glm::vec3 skyHorizonColor{0.72f, 0.86f, 0.96f};  // at the horizon
    glm::vec3 skyBottomColor{0.42f, 0.62f, 0.78f};   // straight down, below the haze
    glm::vec3 fogColor{0.74f, 0.86f, 0.95f};         // what far surfaces fade into
    float fogStart = 120.0f;                         // m from the camera, fog begins
    float fogEnd = 900.0f;                           // m, fully fogged; <= fogStart turns fog off

    // Used when the scene has no active Light.
    glm::vec3 sunDirection{-0.50f, -0.64f, -0.58f};  // the direction light travels, any length
    glm::vec3 sunColor{1.0f, 0.95f, 0.86f};
    float sunIntensity = 1.25f;                      // 0..4
    bool sunShadows = true;

    glm::vec3 ambientSky{0.60f, 0.72f, 0.90f};       // light from above on up-facing surfaces
    glm::vec3 ambientGround{0.36f, 0.34f, 0.30f};    // bounce light on down-facing surfaces
    float ambientIntensity = 0.50f;                  // 0..2

    float shadowDistance = 90.0f;  // m in front of the camera that gets shadows, 10..400
    float shadowStrength = 0.72f;  // 0 no shadow .. 1 black shadows
    float exposure = 1.0f;         // 0.25..4, scales the final light
};

}  // namespace engine
