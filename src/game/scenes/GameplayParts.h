// GameplayParts: the pieces the gameplay scene is assembled from (screen, cars, cameras, course
// items), each made by one helper of the scene builder and wired together in GameplayScene.cpp.
#pragma once

#include "engine/audio/AudioClip.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Button;
class Image;
class Material;
class Object;
class Scene;
class Text;
class Texture;
}  // namespace engine

namespace vehicle {
class CarCamera;
class CarController;
class DriveButton;
class DriveControls;
}  // namespace vehicle

namespace game {
class CourseDecorators;
}

namespace game::gameplay {

inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 720.0f;
inline constexpr int kCars = 10;

// The clip of the engine's library by name (nullptr, logged, when there is none).
engine::AudioClipRef clip(engine::Scene& scene, const std::string& name);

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

// The vehicle package's on-screen driving controls ("CarCanvas").
struct DrivingCanvas {
    engine::Object* root = nullptr;
    vehicle::DriveControls* controls = nullptr;
    std::array<engine::Object*, 12> buttons{};     // the twelve layout controls, 0 gas .. 11 pause
    vehicle::DriveButton* brake = nullptr;         // control 1
    vehicle::DriveButton* raceButton = nullptr;    // the boost the nitro meter holds
    engine::Object* nosBtnz = nullptr;             // over the nitro control while the meter is empty
};
DrivingCanvas buildDrivingCanvas(engine::Scene& scene);

// The pause, failed, complete and checkpoint panels and the loading overlay.
struct Panels {
    engine::Object* pause = nullptr;
    engine::Object* fail = nullptr;
    engine::Object* complete = nullptr;
    engine::Object* unlock = nullptr;  // shown with the complete panel: the next level's lock opens here
    engine::Object* checkpoint = nullptr;
    engine::Object* noCoins = nullptr;
    engine::Object* noCheckpoint = nullptr;
    engine::Object* noTime = nullptr;
    engine::Object* loading = nullptr;
    // Buttons by what they do.
    engine::Button* resume = nullptr;
    engine::Button* pauseRestart = nullptr;
    engine::Button* pauseMenu = nullptr;
    engine::Button* failRestart = nullptr;
    engine::Button* failMenu = nullptr;
    engine::Button* failCheckpoint = nullptr;
    engine::Button* completeRestart = nullptr;
    engine::Button* completeMenu = nullptr;
    engine::Button* completeNext = nullptr;
};
Panels buildPanels(engine::Scene& scene, int checkpointPrice, int levelReward);

// The countdown's four displays (three, two, one, go), each with its voice source.
std::array<engine::Object*, 4> buildCountdown(engine::Scene& scene);

// The ten cars under "Cars", hidden until the run shows the selected one.
struct CarSet {
    engine::Object* holder = nullptr;                      // placed at the course's start
    std::vector<engine::Object*> cars;                     // "Car #1" .. "Car #10"
    std::vector<vehicle::CarController*> controllers;
    std::vector<engine::Object*> lights;                   // each car's countdown light
    std::vector<engine::Object*> speedEffects;             // each car's nitro streaks
    std::shared_ptr<engine::Material> car1Body;            // car 1's body material
    std::vector<std::shared_ptr<engine::Texture>> car1Paints;  // car 1's paint textures, standard first
};
CarSet buildCars(engine::Scene& scene, vehicle::DriveControls* controls);

// The follow camera, the countdown camera, the three extra cameras and the cinematic camera.
struct Cameras {
    engine::Object* follow = nullptr;  // "CarCam", tagged "MainCamera"
    vehicle::CarCamera* followCamera = nullptr;
    engine::Object* start = nullptr;   // "Cars/StartCamera"
    std::array<engine::Object*, 3> extra{};
    std::array<vehicle::CarCamera*, 3> extraCameras{};
    engine::Object* cinematic = nullptr;  // "RandomCameraView", with an Animator of camera moves
    vehicle::CarCamera* cinematicRig = nullptr;
    engine::Object* dancer = nullptr;     // "RandomCameraView/dancegirl"
};
// `views`: the Animator parameter of every camera view of the game, in view order.
Cameras buildCameras(engine::Scene& scene, engine::Object& carsHolder, const std::vector<std::string>& views);

// Registers the decorators that give the course loader's items their gameplay behaviour.
void registerCourseDecorators(CourseDecorators& decorators);

}  // namespace game::gameplay
