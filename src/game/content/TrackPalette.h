// TrackPalette: the road's colors and the small repeatable random source the track builders share.
#pragma once

#include "engine/render/MeshBuilder.h"

#include <glm/glm.hpp>

namespace game::track {

inline const glm::vec4 kAsphalt = engine::rgb(62, 66, 74);
inline const glm::vec4 kAsphaltDark = engine::rgb(56, 60, 68);
inline const glm::vec4 kKerbRed = engine::rgb(214, 44, 40);
inline const glm::vec4 kKerbWhite = engine::rgb(236, 236, 232);
inline const glm::vec4 kLine = engine::rgb(240, 236, 220);
inline const glm::vec4 kConcrete = engine::rgb(196, 190, 180);
inline const glm::vec4 kConcreteDark = engine::rgb(128, 124, 118);
inline const glm::vec4 kBarrierRed = engine::rgb(220, 52, 46);
inline const glm::vec4 kBarrierWhite = engine::rgb(240, 240, 236);
inline const glm::vec4 kBarrierTop = engine::rgb(150, 154, 160);
// A kicker's warning stripes and a landing's stripes.
inline const glm::vec4 kKickerYellow = engine::rgb(250, 196, 30);
inline const glm::vec4 kKickerBlack = engine::rgb(40, 40, 44);
inline const glm::vec4 kLandingGreen = engine::rgb(70, 176, 96);

// Deterministic, so props and effects look the same on every run.
struct Rng {
    unsigned state;
    explicit Rng(unsigned seed) : state(seed * 2654435761u + 12345u) {}
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

}  // namespace game::track
