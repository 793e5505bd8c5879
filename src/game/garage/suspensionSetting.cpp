#include "game/garage/suspensionSetting.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "game/profile/ProfileKeys.h"
#include "game/settings/GarageSettings.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarController.h"

#include <optional>
#include <string_view>

namespace game {
namespace {

// A wheel collider's radius the garage's tables can give, m, with room for the largest tyre.
constexpr float kSmallestRadius = 0.1f;
constexpr float kLargestRadius = 1.0f;

// The stored value, or nothing when the garage never stored one: reading an absent key as 0.0
// would give the car no suspension, wheels scaled to nothing and no tyre radius. A value that is
// not a number or lies outside what the garage can set (a hand-edited profile) is logged and
// counts as never stored, so the car keeps its designed value and never gets a NaN position.
std::optional<float> stored(std::string_view key, float lowest, float highest) {
    if (!ProfileStore::contains(key)) {
        return std::nullopt;
    }
    const float value = ProfileStore::readFloat(key);
    if (!(value >= lowest && value <= highest)) {
        engine::Log::warn("garage", "stored '{}' = {} is not in {}..{}; the car keeps its designed value", key, value,
                          lowest, highest);
        return std::nullopt;
    }
    return value;
}

void setSuspension(vehicle::CarController* ctrl, std::size_t first, std::optional<float> distance) {
    if (ctrl == nullptr || !distance) {
        return;
    }
    for (std::size_t w = first; w < first + 2; ++w) {
        if (engine::WheelCollider* wheel = ctrl->wheels[w]) {
            wheel->setSuspensionDistance(*distance);
        }
    }
}

void setScale(const std::vector<engine::Transform*>& wheels, std::optional<float> scale) {
    if (!scale) {
        return;
    }
    for (engine::Transform* t : wheels) {
        if (t != nullptr) {
            t->setLocalScale(glm::vec3(*scale));
        }
    }
}

void setRadius(const std::vector<engine::WheelCollider*>& colliders, std::optional<float> radius) {
    if (!radius) {
        return;
    }
    for (engine::WheelCollider* c : colliders) {
        if (c != nullptr) {
            c->setRadius(*radius);
        }
    }
}

}  // namespace

void suspensionSetting::awake() {
    car_ctrl = object().get<vehicle::CarController>();
    apply();
}

void suspensionSetting::start() { startSequence(applyAgain()); }

engine::Sequence suspensionSetting::applyAgain() {
    co_await engine::seconds(1.0);
    apply();
}

void suspensionSetting::apply() {
    const GarageSettings garage = garageSettings();
    const SliderRange& s = garage.suspension;
    const SliderRange& w = garage.wheelScale;
    setSuspension(car_ctrl, 0, stored(ProfileKeys::kFrontSuspension, s.min, s.max));
    setSuspension(car_ctrl, 2, stored(ProfileKeys::kRearSuspension, s.min, s.max));
    setScale(F_Wheels, stored(ProfileKeys::kFrontSize, w.min, w.max));
    setScale(R_Wheels, stored(ProfileKeys::kRearSize, w.min, w.max));
    setRadius(R_colliders, stored(ProfileKeys::kRearCollider, kSmallestRadius, kLargestRadius));
    setRadius(F_colliders, stored(ProfileKeys::kFrontCollider, kSmallestRadius, kLargestRadius));
}

}  // namespace game
