// SparkBurst: a handful of small glowing bits thrown from a point that fall, shrink and vanish.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// How a burst looks: sparks at a barrier, spray at the sea.
struct BurstLook {
    glm::vec3 color{1.0f, 0.75f, 0.3f};
    float size = 0.16f;      // m, edge of one bit at its start
    float speed = 7.0f;      // m/s, fastest bit
    float lifetime = 0.5f;   // s, after which the burst is gone
    float gravity = 9.81f;   // m/s², pulling the bits down
};

// Sits on its own object; every frame it moves its bits and shrinks them, and destroys the
// object when the lifetime is over.
class SparkBurst : public engine::Component {
public:
    // A burst of `count` bits at `at`, thrown about `direction` (unit; they spread around it).
    static SparkBurst& spawn(engine::Scene& scene, const glm::vec3& at, const glm::vec3& direction, int count,
                             const BurstLook& look);

    BurstLook look;
    float age() const { return age_; }

    void update() override;

private:
    struct Bit {
        engine::Object* object = nullptr;
        glm::vec3 velocity{0.0f};
    };
    std::vector<Bit> bits_;
    float age_ = 0.0f;
};

}  // namespace game
