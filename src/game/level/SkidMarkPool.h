// SkidMarkPool: the dark tyre marks left on the road, a fixed ring of short strips that fade.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>

namespace engine {
class Mesh;
class Object;
}  // namespace engine

namespace game {

// Sits on an object of its own at the world's origin and draws every strip in one mesh of
// kCapacity quads, made once; laying a strip reuses the oldest slot, so nothing is allocated
// while the car drives. A strip fades out over kFadeTime, then collapses to nothing.
class SkidMarkPool : public engine::Component {
public:
    static constexpr int kCapacity = 480;
    static constexpr float kFadeTime = 3.5f;    // s from laid to gone
    static constexpr float kWidth = 0.24f;      // m across one tyre's mark
    static constexpr float kAboveRoad = 0.025f; // m, clear of the road so it never flickers into it
    static constexpr float kDarkest = 0.7f;     // the fresh mark's opacity

    // Makes the object with its mesh and the pool.
    static SkidMarkPool& create(engine::Object& object);

    // A strip from `from` to `to` on a surface facing `up` (unit), the points on the road.
    void lay(const glm::vec3& from, const glm::vec3& to, const glm::vec3& up);

    // Strips not yet faded away, and how opaque the newest one is (0 without any).
    int live() const;
    float newestOpacity() const;
    // The mesh as the strips stand: where no frame draws it, its vertices are written here.
    const std::shared_ptr<engine::Mesh>& mesh();

    void update() override;

private:
    struct Strip {
        std::array<glm::vec3, 4> corners{};
        float age = kFadeTime;  // born faded: an unused slot draws nothing
    };
    void write();

    std::shared_ptr<engine::Mesh> mesh_;
    std::array<Strip, kCapacity> strips_{};
    int next_ = 0;  // the oldest slot, laid next
    int newest_ = -1;
    bool dirty_ = false;
};

}  // namespace game
