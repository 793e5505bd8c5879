#include "game/level/WindRush.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "vehicle/CarController.h"

#include <algorithm>

namespace game {

float WindRush::volumeAt(float speed) {
    const float share = std::clamp((speed - kQuietBelow) / (kFullAt - kQuietBelow), 0.0f, 1.0f);
    // Squared: the rush builds late, as air drag does.
    return kFullVolume * share * share;
}

void WindRush::awake() { car_ = object().get<vehicle::CarController>(); }

void WindRush::fixedUpdate() {
    if (car_ == nullptr || sound == nullptr || !sound->isActiveAndEnabled() || sound->clip == nullptr) {
        return;
    }
    const float speed = car_->speed();
    const float volume = volumeAt(speed);
    if (volume <= 0.0f) {
        if (sound->isPlaying()) {
            sound->stop();
        }
        return;
    }
    if (!sound->isPlaying()) {
        sound->loop = true;
        sound->play();
    }
    sound->volume = volume;
    sound->pitch = 0.8f + 0.5f * std::min(1.0f, speed / kFullAt);
}

void WindRush::onDisable() {
    if (sound != nullptr && sound->isPlaying()) {
        sound->stop();
    }
}

}  // namespace game
