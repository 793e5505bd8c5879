/*
 * Throws a burst of small unlit boxes that fly, fall and shrink until their lifetime ends. spawn()
 * makes a holder object with this component and one child per spark, all sharing a single mesh and
 * material. update() then moves the children itself from their stored velocities, and destroys the
 * holder when time is up.
 */
#include "game/level/SparkBurst.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace game {

SparkBurst& SparkBurst::spawn(engine::Scene& scene, const glm::vec3& at, const glm::vec3& direction, int count,
                              const BurstLook& look) {
    engine::Object& holder = scene.createObject("SparkBurst");
    holder.transform().setPosition(at);
    auto& burst = holder.add<SparkBurst>();
    burst.look = look;
    engine::MeshBuilder b;
    b.setColor({1, 1, 1, 1});
    b.box(glm::vec3(0.0f), glm::vec3(1.0f));
    const auto mesh = b.build("spark");
    auto material = std::make_shared<engine::Material>(glm::vec4(look.color, 1.0f), "spark");
    material->setColor("_EmissionColor", glm::vec4(look.color, 1.0f));
    material->unlit = true;
    material->castsShadows = false;
    // The same throw for the same place, so a replay looks the same.
    std::mt19937 random(static_cast<unsigned>(std::abs(at.x * 13.0f + at.z * 7.0f)) + static_cast<unsigned>(count));
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    std::uniform_real_distribution<float> pace(0.35f, 1.0f);
    // A near-zero direction can't be normalized, so the throw is aimed straight up instead.
    const glm::vec3 dir = glm::length(direction) > 1e-4f ? glm::normalize(direction) : glm::vec3(0.0f, 1.0f, 0.0f);
    for (int k = 0; k < count; ++k) {
        engine::Object& bit = scene.createObject("Spark", &holder);
        bit.transform().setLocalScale(glm::vec3(look.size));
        bit.add<engine::MeshRenderer>(mesh, material).castShadows = false;
        // The y part is mapped from -1..1 to 0..1, so the scatter never pushes a spark downwards:
        // a draw of -0.5 gives 0.25.
        const glm::vec3 wobble(spread(random), spread(random) * 0.5f + 0.5f, spread(random));
        burst.bits_.push_back({&bit, glm::normalize(dir + 0.8f * wobble) * look.speed * pace(random)});
    }
    return burst;
}

void SparkBurst::update() {
    const float dt = time().deltaTime();
    age_ += dt;
    if (age_ >= look.lifetime) {
        object().destroy();
        return;
    }
    const float left = 1.0f - age_ / look.lifetime;
    for (Bit& b : bits_) {
        // Gravity changes the velocity before the move, so it already counts in this frame's step.
        b.velocity.y -= look.gravity * dt;
        engine::Transform& t = b.object->transform();
        t.setPosition(t.position() + b.velocity * dt);
        // The floor of 0.1 keeps a spark visible to the end: one of size 0.14 never shrinks below
        // 0.014.
        t.setLocalScale(glm::vec3(look.size * std::max(0.1f, left)));
    }
}

}  // namespace game
