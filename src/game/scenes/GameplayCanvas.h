// GameplayCanvas: the on-screen driving controls of the gameplay scene, made in GameplayUi.cpp.
#pragma once

#include "engine/core/Fwd.h"

#include <array>

namespace vehicle {
class DriveButton;
class DriveControls;
}  // namespace vehicle

namespace game::gameplay {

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

}  // namespace game::gameplay
