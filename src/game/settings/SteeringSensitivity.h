// SteeringSensitivity: the player's steering strength kept in the profile and applied to the engine.
#pragma once

namespace engine {
class Engine;
}

namespace game {

// Percent of the steering the game always had, in steps the Settings slider shows.
inline constexpr int kMinSteeringPercent = 50;
inline constexpr int kMaxSteeringPercent = 150;
inline constexpr int kDefaultSteeringPercent = 100;

// What the profile holds; absent gives 100, a value out of range or of another type gives 100 with
// a log line.
int storedSteeringPercent();
// Clamps `percent` into range, stores it and puts it on the engine (its DrivingState) at once.
void setSteeringPercent(engine::Engine& engine, int percent);
// Puts the stored value on the engine, at start.
void applyStoredSteering(engine::Engine& engine);

}  // namespace game
