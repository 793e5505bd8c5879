#include "game/level/CrusherCycle.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Eases both ways so the press looks heavy rather than mechanical.
float smooth(float x) { return x * x * (3.0f - 2.0f * x); }

}  // namespace

void CrusherCycle::start() {
    rest_ = transform().localPosition();
    clock_ = std::fmod(std::max(phaseOffset, 0.0f), cycleLength());
    apply();
}

void CrusherCycle::update() {
    clock_ = std::fmod(clock_ + time().deltaTime(), cycleLength());
    apply();
}

CrusherCycle::Phase CrusherCycle::phaseAt(float t) const {
    const float waiting = raisedTime + warningTime;
    if (t < raisedTime) {
        return Phase::Raised;
    }
    if (t < waiting) {
        return Phase::Warning;
    }
    if (t < waiting + pressTime) {
        return Phase::Pressing;
    }
    if (t < waiting + pressTime + downTime) {
        return Phase::Down;
    }
    return Phase::Rising;
}

float CrusherCycle::heightAt(float t) const {
    const float pressStart = raisedTime + warningTime;
    const float riseStart = pressStart + pressTime + downTime;
    switch (phaseAt(t)) {
        case Phase::Raised:
        case Phase::Warning:
            return lift;
        case Phase::Pressing:
            return lift * (1.0f - smooth((t - pressStart) / pressTime));
        case Phase::Down:
            return 0.0f;
        case Phase::Rising:
            return lift * smooth((t - riseStart) / riseTime);
    }
    return lift;
}

bool CrusherCycle::dangerous() const {
    const Phase p = phase();
    return p == Phase::Pressing || p == Phase::Down;
}

void CrusherCycle::apply() {
    transform().setLocalPosition(rest_ + glm::vec3(0.0f, heightAt(clock_), 0.0f));
    // Lifted out of the way it is only a block: a car that bumps it from below is not crushed.
    object().setTag(dangerous() ? "fail" : "Untagged");
    if (lamp != nullptr) {
        const bool on = phase() == Phase::Warning &&
                        static_cast<int>((clock_ - raisedTime) * blinkRate) % 2 == 0;
        lamp->setActive(on);
    }
}

}  // namespace game
