// CameraCheck: what the camera on screen shows of the car and the course, by geometry, for tests and tools.
#pragma once

#include <string>

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace game {

// One frame as the camera drawn through sees it.
struct CameraShot {
    const engine::Camera* camera = nullptr;  // the camera drawn through (nullptr: none)
    std::string cameraName;                  // its object's path
    bool intro = false;                      // the level's intro fly-over draws
    // The car (when one is driving): any of its bounds' points inside the picture, and any of
    // those with a clear line to the lens (nothing solid in between, the lens not inside a solid).
    bool carOnScreen = false;
    bool carInSight = false;
    // Center-line points of the course inside the picture and the far clip.
    int courseOnScreen = 0;
};

// The least course points an intro frame must show: fewer reads as empty sea.
inline constexpr int kIntroCoursePoints = 3;

// Looks at the scene as it stands after a frame: picks the camera the renderer would draw
// through, projects the player's car's chassis box (its corners and center) and the course's
// center-line into it, and ray-tests both ways between the lens and each car point it projects.
// `aspect`: the picture's width / height.
CameraShot inspectCameraShot(engine::Scene& scene, float aspect);

// Whether the shot is one to flag: an intro frame that shows too little of the course, or a
// frame of any other camera in which the car is off screen or hidden. A frame without a car
// (before the cars are placed, after the finish) is not judged by the car.
bool shotFlagged(const CameraShot& shot, bool carDriving);

}  // namespace game
