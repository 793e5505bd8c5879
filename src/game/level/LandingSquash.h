// LandingSquash: the car's body model dipping on its springs as the car lands, and springing back.
#pragma once

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class ImpactFeedback;

// Sits on the car's root object after its ImpactFeedback. At each landing thud the body model
// (`body`, never the physics body, so runs and replays stay exactly as they were) sinks by up to
// kDeepest × the landing's strength and springs back, a little past its rest, within kTime.
class LandingSquash : public engine::Component {
public:
    static constexpr float kDeepest = 0.14f;  // m at the hardest landing
    static constexpr float kTime = 0.3f;      // s from touch-down to rest

    engine::Object* body = nullptr;  // scene data: the car model's body

    // How far below its rest the body sits at `t` s after a landing of `strength` (0..1), m
    // (negative above it); 0 from kTime on.
    static float dipAt(float t, float strength);

    float dip() const { return dipAt(age_, strength_); }

    void start() override;
    void update() override;

private:
    const ImpactFeedback* impacts_ = nullptr;
    glm::vec3 rest_{0.0f};
    int landingsSeen_ = 0;
    float age_ = kTime;
    float strength_ = 0.0f;
};

}  // namespace game
