#include "game/content/HazardMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::MeshBuilder;
using engine::rgb;

namespace {

const glm::vec4 kSteel = rgb(74, 80, 92);
const glm::vec4 kFrame = rgb(150, 156, 166);
const glm::vec4 kRivet = rgb(190, 194, 200);
const glm::vec4 kHazardYellow = rgb(252, 196, 24);
const glm::vec4 kHazardBlack = rgb(28, 28, 32);

// One side of the block seen from outside: its center, the way along it (`across`, unit), its
// outward normal and its half width, m.
struct Side {
    glm::vec3 center;
    glm::vec3 across;
    glm::vec3 out;
    float halfWidth;
};

// Yellow diagonals over the black band of one side, from `bottom` up `height` m; each stripe's
// corners are held inside the side, so the stripes end at its edges.
void hazardBand(MeshBuilder& b, const Side& side, float bottom, float height) {
    const float stripe = std::max(0.25f, height * 0.6f);  // m along the side per yellow stripe
    const glm::vec3 lift = side.out * 0.012f;              // just off the black face
    auto at = [&](float u, float v) {
        const float clamped = std::clamp(u, -side.halfWidth, side.halfWidth);
        return side.center + side.across * clamped + glm::vec3(0.0f, bottom + v, 0.0f) + lift;
    };
    b.setColor(kHazardYellow);
    for (float u = -side.halfWidth - height; u < side.halfWidth + height; u += 2.0f * stripe) {
        b.quadFacing(at(u, 0.0f), at(u + stripe, 0.0f), at(u + stripe + height, height), at(u + height, height), side.out);
    }
}

// Two panel seams and a row of rivets on the steel above the band.
void panels(MeshBuilder& b, const Side& side, float bottom, float top) {
    const glm::vec3 lift = side.out * 0.02f;
    b.setColor(kFrame);
    for (float u : {-side.halfWidth / 3.0f, side.halfWidth / 3.0f}) {
        const glm::vec3 c = side.center + side.across * u + glm::vec3(0.0f, 0.5f * (bottom + top), 0.0f) + lift;
        b.box(c, glm::abs(side.across) * 0.06f + glm::vec3(0.0f, top - bottom, 0.0f) + glm::abs(side.out) * 0.04f);
    }
    b.setColor(kRivet);
    const int rivets = std::max(2, static_cast<int>(side.halfWidth * 2.0f / 0.5f));
    for (int k = 0; k < rivets; ++k) {
        const float u = -side.halfWidth + (static_cast<float>(k) + 0.5f) * 2.0f * side.halfWidth / static_cast<float>(rivets);
        const glm::vec3 c = side.center + side.across * u + glm::vec3(0.0f, top - 0.15f, 0.0f) + lift;
        b.box(c, glm::vec3(0.09f));
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> crusherMesh(const glm::vec3& size) {
    MeshBuilder b;
    const glm::vec3 half = 0.5f * size;
    const float band = std::min(0.8f, size.y * 0.3f);  // m of hazard stripes along the lower edge
    const float bandTop = -half.y + band;
    b.setColor(kHazardBlack);
    b.box({0.0f, -half.y + 0.5f * band, 0.0f}, {size.x, band, size.z});
    b.setColor(kSteel);
    b.box({0.0f, 0.5f * (bandTop + half.y), 0.0f}, {size.x, half.y - bandTop, size.z});
    // The frame: posts at the four corners and a lip over the top.
    b.setColor(kFrame);
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            b.box({x * (half.x - 0.06f), 0.0f, z * (half.z - 0.06f)}, {0.16f, size.y + 0.02f, 0.16f});
        }
    }
    b.box({0.0f, half.y + 0.06f, 0.0f}, {size.x + 0.1f, 0.12f, size.z + 0.1f});
    const Side sides[] = {
        {{0.0f, 0.0f, half.z}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, half.x},
        {{0.0f, 0.0f, -half.z}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, half.x},
        {{half.x, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, half.z},
        {{-half.x, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, half.z},
    };
    for (const Side& side : sides) {
        hazardBand(b, side, -half.y, band);
        panels(b, side, bandTop, half.y);
    }
    return b.build("crusher");
}

}  // namespace game
