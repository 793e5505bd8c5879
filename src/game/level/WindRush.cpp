#include "game/level/WindRush.h"

#include "vehicle/CarController.h"

#include <algorithm>

namespace game {

float WindRush::volumeAt(float speed) {
    const float share = std::clamp((speed - kQuietBelow) / (kFullAt - kQuietBelow), 0.0f, 1.0f);
    // Squared: the rush builds late, as air drag does.
    return kFullVolume * share * share;
}

void WindRush::fixedUpdate() {
    if (car() == nullptr) {
        return;
    }
    const float speed = car()->speed();
    const float volume = volumeAt(speed);
    hold(volume > 0.0f, volume, 0.8f + 0.5f * std::min(1.0f, speed / kFullAt));
}

}  // namespace game
