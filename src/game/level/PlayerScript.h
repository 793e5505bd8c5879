// PlayerScript: the player car's reactions to the course's triggers (camera views, finish, coins, nitro, props).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Object;
class Text;
}  // namespace engine

namespace vehicle {
class CarCamera;
class DriveButton;
}  // namespace vehicle

namespace game {

class PlayerScript : public engine::Component {
public:
    // Carried across scenes: number of the current camera view, counted across all levels.
    static inline std::int32_t camView = 0;

    // Scene data.
    vehicle::DriveButton* BreakBtn = nullptr;       // the brake control, held from the finish on
    engine::Object* RandomCameraView = nullptr;     // the cinematic camera (with an Animator)
    engine::Object* dancegirl = nullptr;            // the dancer of camera view 4
    engine::Text* Coins = nullptr;                  // the coin balance
    engine::Text* LvlText = nullptr;                // kept for the scene; no operation reads it
    engine::Object* mainCam = nullptr;              // kept for the scene; no operation reads it
    engine::Object* noZPanel = nullptr;             // shown for 1.2 s after a nitro pick-up
    vehicle::CarCamera* camm = nullptr;             // the follow camera
    engine::AudioSource* coinSound = nullptr;       // played at every coin
    std::vector<std::string> CamViewsString;        // Animator parameter of view v at v - 1
    std::vector<std::int32_t> AssignCamviews;       // first view number of level n at n - 1

    // Coins one pick-up pays.
    static constexpr int kCoinValue = 10;
    // Nitro after a pick-up, in units of healthbar::health.
    static constexpr float kNitroRefill = 100.0f;

    // Before the first frame (the car has just been shown): where the camera-view count starts.
    void start() override;
    // Every frame: the coin display.
    void update() override;
    // The stored balance into the coin display (also once the car is gone, for the reward).
    void showCoins();
    // A solid body tagged "fail" fails the level.
    void onCollisionEnter(const engine::Collision& collision) override;
    // Each trigger entry runs its own sequence; several may overlap.
    void onTriggerEnter(engine::Collider& other) override;

private:
    // One reaction per trigger kind (its tag).
    engine::Sequence cameraViewSequence(engine::Handle<engine::Object> trigger);  // "camView"
    engine::Sequence finishSequence(engine::Handle<engine::Object> trigger);      // "Finish"
    engine::Sequence nitroSequence(engine::Handle<engine::Object> trigger);       // "noz"
    void collectCoin(engine::Object& coin);                                       // "coin"
};

}  // namespace game
