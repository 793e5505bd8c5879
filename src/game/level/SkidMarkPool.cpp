/*
 * Keeps tyre marks as a ring of quads in a single mesh whose vertex count never changes. create()
 * builds the mesh with four vertices per slot, lay() fills the next slot, update() ages the
 * strips, and write() copies corners and opacity into the vertices. The dirty flag links them:
 * laying or fading sets it, write() clears it, and mesh() writes first if it is still set, so its
 * caller gets current vertices.
 */
#include "game/level/SkidMarkPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <vector>

namespace game {

SkidMarkPool& SkidMarkPool::create(engine::Object& object) {
    std::vector<engine::Vertex> vertices(static_cast<std::size_t>(kCapacity) * 4);
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(kCapacity) * 6);
    for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(kCapacity); ++k) {
        const std::uint32_t v = 4 * k;
        // Slot k owns vertices 4k to 4k + 3, the layout write() relies on: slot 2 gets triangles
        // 8, 9, 10 and 8, 10, 11.
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    for (engine::Vertex& v : vertices) {
        v.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    }
    auto& pool = object.add<SkidMarkPool>();
    pool.mesh_ = std::make_shared<engine::Mesh>(std::move(vertices), std::move(indices));
    pool.mesh_->name = "skid_marks";
    auto material = std::make_shared<engine::Material>(glm::vec4(0.05f, 0.05f, 0.05f, 1.0f), "skid_marks");
    material->transparent = true;
    material->castsShadows = false;
    material->doubleSided = true;
    object.add<engine::MeshRenderer>(pool.mesh_, material).castShadows = false;
    return pool;
}

void SkidMarkPool::lay(const glm::vec3& from, const glm::vec3& to, const glm::vec3& up) {
    const glm::vec3 along = to - from;
    glm::vec3 side = glm::cross(along, up);
    const float length = glm::length(side);
    // A strip with no length, or one running along up, has no sideways direction; returning here
    // also avoids a division by zero below.
    if (length < 1e-4f) {
        return;
    }
    // Scales side to half the width, 0.12 m, so the two edges lie 0.24 m apart.
    side *= 0.5f * kWidth / length;
    const glm::vec3 lift = up * kAboveRoad;
    Strip& s = strips_[static_cast<std::size_t>(next_)];
    s.corners = {from - side + lift, from + side + lift, to + side + lift, to - side + lift};
    s.age = 0.0f;
    newest_ = next_;
    // After slot 479 the index returns to 0, and a strip still visible there is overwritten.
    next_ = (next_ + 1) % kCapacity;
    dirty_ = true;
}

int SkidMarkPool::live() const {
    return static_cast<int>(std::count_if(strips_.begin(), strips_.end(), [](const Strip& s) { return s.age < kFadeTime; }));
}

float SkidMarkPool::newestOpacity() const {
    if (newest_ < 0) {
        return 0.0f;
    }
    return kDarkest * std::max(0.0f, 1.0f - strips_[static_cast<std::size_t>(newest_)].age / kFadeTime);
}

void SkidMarkPool::update() {
    const float dt = time().deltaTime();
    bool fading = false;
    for (Strip& s : strips_) {
        if (s.age < kFadeTime) {
            // Clamped so that age lands exactly on kFadeTime; this last step still sets fading, so
            // the vanished strip is written once more.
            s.age = std::min(kFadeTime, s.age + dt);
            fading = true;
        }
    }
    // Once the last strip has gone the mesh stays as it is: nothing to upload while no car skids.
    dirty_ = dirty_ || fading;
    // Only a drawn frame needs the vertices each frame; without one they wait for mesh().
    if (dirty_ && engine().draws()) {
        write();
    }
}

const std::shared_ptr<engine::Mesh>& SkidMarkPool::mesh() {
    if (dirty_) {
        write();
    }
    return mesh_;
}

void SkidMarkPool::write() {
    dirty_ = false;
    mesh_->editVertices([this](std::span<engine::Vertex> v) {
        for (std::size_t k = 0; k < strips_.size(); ++k) {
            const Strip& s = strips_[k];
            // At 1.75 s, half of kFadeTime, this gives 0.7 * 0.5 = 0.35.
            const float opacity = kDarkest * std::max(0.0f, 1.0f - s.age / kFadeTime);
            for (std::size_t c = 0; c < 4; ++c) {
                engine::Vertex& out = v[4 * k + c];
                // A faded strip folds onto its first corner: no area, nothing drawn.
                out.position = opacity > 0.0f ? s.corners[c] : s.corners[0];
                out.color.a = opacity;
            }
        }
    });
}

}  // namespace game
