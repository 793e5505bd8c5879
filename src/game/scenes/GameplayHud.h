// GameplayHud: what the gameplay scene shows over the course while driving (HUD, countdown), made in GameplayUi.cpp.
#pragma once

#include <array>

namespace engine {
class Button;
class Object;
class Scene;
class Text;
}  // namespace engine

namespace game::gameplay {

// What the player sees on top of the course while driving.
struct Hud {
    engine::Object* root = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* clock = nullptr;
    engine::Text* levelNo = nullptr;
    engine::Object* timeOut = nullptr;        // low-time warning
    engine::Object* nitroMeter = nullptr;     // carries the bar Image
    engine::Object* noZPanel = nullptr;       // "nitro full" after a pick-up
    engine::Object* checkpointMsg = nullptr;  // "checkpoint" for 2 s
    engine::Button* pause = nullptr;
    engine::Button* camera = nullptr;         // cycles the cameras
    engine::Button* control = nullptr;        // steering wheel / buttons
    engine::Object* skip = nullptr;           // skips the intro
};
Hud buildHud(engine::Scene& scene);

// The countdown's four displays (three, two, one, go), each with its voice source.
std::array<engine::Object*, 4> buildCountdown(engine::Scene& scene);

}  // namespace game::gameplay
