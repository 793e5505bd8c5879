#include "game/garage/suspensionSetting.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarController.h"

#include <optional>
#include <string_view>

namespace game {
namespace {

// The stored value, or nothing when the garage never stored one: reading an absent key as 0.0
// would give the car no suspension, wheels scaled to nothing and no tyre radius.
std::optional<float> stored(std::string_view key) {
    if (!ProfileStore::contains(key)) {
        return std::nullopt;
    }
    return ProfileStore::readFloat(key);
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
    setSuspension(car_ctrl, 0, stored(ProfileKeys::kFrontSuspension));
    setSuspension(car_ctrl, 2, stored(ProfileKeys::kRearSuspension));
    setScale(F_Wheels, stored(ProfileKeys::kFrontSize));
    setScale(R_Wheels, stored(ProfileKeys::kRearSize));
    setRadius(R_colliders, stored(ProfileKeys::kRearCollider));
    setRadius(F_colliders, stored(ProfileKeys::kFrontCollider));
}

}  // namespace game
