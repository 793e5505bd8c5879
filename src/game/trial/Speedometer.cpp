/*
 * Shows the player car's speed as a number and a bar, touching each only when its rounded value
 * changes. The unit is read from the profile once, in start().
 */
#include "game/trial/Speedometer.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/trial/PlayerCar.h"
#include "vehicle/CarController.h"

#include <cmath>
#include <string>

namespace game::trial {

void Speedometer::start() {
    mph_ = ProfileStore::readInt(ProfileKeys::kSpeedInMph) == 1;
    if (unit != nullptr) {
        unit->text = mph_ ? "MPH" : "KM/H";
    }
}

int Speedometer::shownSpeed(float metresPerSecond, bool mph) {
    // The sign is dropped, so reversing shows a positive speed: -10 m/s gives 36 km/h or 22 mph.
    const float perHour = std::abs(metresPerSecond) * (mph ? 2.2369363f : 3.6f);
    return static_cast<int>(std::lround(perHour));
}

void Speedometer::update() {
    const vehicle::CarController* car = playerCar(scene(), car_);
    const float speed = car != nullptr ? car->state().speed : 0.0f;
    const int shown = shownSpeed(speed, mph_);
    // The text is laid out again only when the number changes.
    if (value != nullptr && shown != lastShown_) {
        value->text = std::to_string(shown);
        lastShown_ = shown;
    }
    // The bar's scale is in km/h whatever unit is shown, so the same speed fills it equally: 130
    // km/h gives 0.5.
    const int barKmh = mph_ ? shownSpeed(speed, false) : shown;
    if (bar != nullptr && barKmh != lastBarKmh_) {
        bar->setFillAmount(static_cast<float>(barKmh) / kFullScaleKmh);
        lastBarKmh_ = barKmh;
    }
}

}  // namespace game::trial
