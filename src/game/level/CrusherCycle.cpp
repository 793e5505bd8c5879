#include "game/level/CrusherCycle.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace game {

namespace {

// Eases both ways so the press looks heavy rather than mechanical.
float smooth(float x) { return x * x * (3.0f - 2.0f * x); }

}  // namespace

void CrusherCycle::start() {
    rest_ = transform().localPosition();
    clock_ = std::fmod(std::max(phaseOffset, 0.0f), cycleLength());
    shown_ = phase();
    apply();
}

void CrusherCycle::update() {
    clock_ = std::fmod(clock_ + time().deltaTime(), cycleLength());
    const Phase now = phase();
    if (now == Phase::Warning && shown_ != Phase::Warning) {
        warn();
    }
    shown_ = now;
    apply();
}

float CrusherCycle::nearestCar() const {
    float nearest = std::numeric_limits<float>::infinity();
    // Looked up once a cycle: the cars are built after the course, and only the driven one is active.
    for (const engine::Object* car : scene().findAllWithTag("Player")) {
        if (car->activeInHierarchy()) {
            nearest = std::min(nearest, glm::distance(car->transform().position(), transform().position()));
        }
    }
    return nearest;
}

void CrusherCycle::warn() {
    const float distance = nearestCar();
    if (!(distance <= hearingDistance)) {
        return;  // too far off to hear it over the car
    }
    lastWarningVolume_ = 1.0f - 0.7f * distance / hearingDistance;
    ++warningsHeard_;
    if (warnSound != nullptr && warnClip != nullptr && warnSound->isActiveAndEnabled()) {
        warnSound->playOneShot(warnClip, lastWarningVolume_);
    }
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
