// CheckpointController: the player car's restore point, saved at each checkpoint.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

namespace game {

class CheckpointController : public engine::Component {
public:
    // Carried across scenes: the restore point and the camera view it was saved with.
    static inline bool isCheckpoint = false;
    static inline glm::vec3 Pos{0.0f};                    // world position, m
    static inline glm::quat Rot{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation
    static inline std::int32_t saveView = 0;              // camView when the last checkpoint was passed

    // Scene data.
    engine::Object* msg = nullptr;                   // "checkpoint reached", shown for 2 s
    engine::AudioSource* checkpointSound = nullptr;  // played at each checkpoint

    // Before the first frame (the car has just been activated): a fresh run makes its start the
    // restore point; a checkpoint restart puts the car there.
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Puts the car at the restore point.
    void SetPositions();

private:
    engine::Sequence Nocheckpoint();
    engine::Sequence loadMsg();
};

}  // namespace game
