#include "game/menu/TileShake.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void TileShake::awake() { rest_ = transform().localPosition(); }

void TileShake::shake() { left_ = duration; }

void TileShake::update() {
    if (left_ <= 0.0f) {
        return;
    }
    // Real time: the menu's shake must not stand still while the game's time is paused.
    left_ = std::max(0.0f, left_ - time().unscaledDeltaTime());
    const float elapsed = duration - left_;
    const float dx = amplitude * (left_ / duration) * std::sin(glm::two_pi<float>() * frequency * elapsed);
    transform().setLocalPosition(rest_ + glm::vec3(dx, 0.0f, 0.0f));
}

void TileShake::onDisable() {
    left_ = 0.0f;
    transform().setLocalPosition(rest_);
}

}  // namespace game
