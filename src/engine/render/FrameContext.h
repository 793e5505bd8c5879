// FrameContext: what the render passes of one frame share: the camera, its matrices, the sun and
// where the shadow map lies.
#pragma once

#include "engine/render/Frustum.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Camera;
class Light;
class RenderSettings;

// Where the shadow map lies this frame: set by the shadow pass, read by the lit passes.
struct ShadowFrame {
    bool drawn = false;
    glm::mat4 lightViewProj{1.0f};
    float radius = 1.0f;       // m, of the sphere the map covers
    glm::vec3 center{0.0f};    // world, of that sphere
    float texelWorld = 0.1f;   // m per shadow-map texel
};

struct FrameContext {
    const RenderSettings& settings;
    const Camera& camera;
    double time = 0.0;  // s, drives the shaders' waves
    float aspect = 1.0f;
    glm::mat4 view{1.0f};
    glm::mat4 proj{1.0f};
    glm::mat4 viewProj{1.0f};
    glm::mat4 invViewProj{1.0f};  // the sky's rays and the shadow map's view corners
    Frustum frustum;
    glm::vec3 camPos{0.0f};
    glm::vec3 camFwd{0.0f};
    glm::vec3 sunDir{0.0f, -1.0f, 0.0f};  // unit, the way the light travels
    glm::vec3 toSun{0.0f, 1.0f, 0.0f};
    glm::vec3 sunColor{1.0f};             // sRGB
    float sunIntensity = 1.0f;
    bool sunShadows = true;               // the sun asks for shadows (the renderer may have no map)
    ShadowFrame shadow;
};

// The context of a frame seen by `camera` on a picture of the given aspect: the first light is
// the sun, the scene's render settings stand in where there is none.
FrameContext makeFrameContext(const RenderSettings& settings, const Camera& camera, const std::vector<Light*>& lights,
                              float aspect, double time);

}  // namespace engine
