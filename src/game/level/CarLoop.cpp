/*
 * Turns a looping source on and off from a state that is reported again and again.
 */
#include "game/level/CarLoop.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "vehicle/CarController.h"

namespace game {

void CarLoop::awake() { car_ = object().get<vehicle::CarController>(); }

void CarLoop::onDisable() { stop(); }

void CarLoop::stop() {
    if (sound != nullptr && sound->isPlaying()) {
        sound->stop();
    }
}

void CarLoop::hold(bool on, float volume, float pitch) {
    if (sound == nullptr || !sound->isActiveAndEnabled() || sound->clip == nullptr) {
        return;
    }
    if (!on) {
        stop();
        return;
    }
    // Started only when silent, since playing it on every call would keep restarting the clip.
    if (!sound->isPlaying()) {
        sound->loop = true;
        sound->play();
    }
    // Set on every call, so a sound already running follows the car's state.
    sound->volume = volume;
    sound->pitch = pitch;
}

}  // namespace game
