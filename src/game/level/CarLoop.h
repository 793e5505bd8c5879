// CarLoop: a looping sound of a car that its state turns on and off (the wind, the nitro, the tyres).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace vehicle {
class CarController;
}  // namespace vehicle

namespace game {

// Sits on the car's root object beside its CarController. Each physics step a derived sound
// calls hold() with whether it is heard, and how loud and how high; switched off, it stops.
class CarLoop : public engine::Component {
public:
    engine::AudioSource* sound = nullptr;  // scene data: a looping Effects source

    void awake() override;
    void onDisable() override;

protected:
    vehicle::CarController* car() const { return car_; }
    // Starts the sound looping at `volume` and `pitch` while `on`, and stops it when not; does
    // nothing without a source, while the source is switched off, or without a clip.
    void hold(bool on, float volume = 1.0f, float pitch = 1.0f);

private:
    void stop();

    vehicle::CarController* car_ = nullptr;
};

}  // namespace game
