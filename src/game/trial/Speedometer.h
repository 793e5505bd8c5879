// Speedometer: the player car's speed on the HUD, in km/h or mph (the profile's "SpeedInMph"), with a bar.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/trial/PlayerCar.h"

namespace game::trial {

class Speedometer : public engine::Component {
public:
    // The bar is full at this speed, km/h: the fastest car with nitro stays under it.
    static constexpr float kFullScaleKmh = 260.0f;

    // Scene data.
    engine::Text* value = nullptr;  // the number
    engine::Text* unit = nullptr;   // "KM/H" or "MPH"
    engine::Image* bar = nullptr;   // filled by speed over the full scale

    void start() override;
    // Every frame: reads the car's speed.
    void update() override;

    // The speed shown for `metresPerSecond`, whole units.
    static int shownSpeed(float metresPerSecond, bool mph);

private:
    PlayerCarCache car_;
    bool mph_ = false;
    int lastShown_ = -1;
    int lastBarKmh_ = -1;
};

}  // namespace game::trial
