#include "game/flow/Loading2.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

void Loading2::awake() {
    if (load != nullptr) {
        startFill_ = load->fillAmount();
    }
}

void Loading2::onEnable() {
    // An overlay shown a second time (the menu's, after "play") starts over instead of
    // resuming where the last load left it.
    if (load != nullptr) {
        load->setFillAmount(startFill_);
        if (Percen != nullptr) {
            Percen->text = percentText(startFill_);
        }
    }
}

void Loading2::start() {
    // An overlay shown from the pause panel must not stay frozen.
    time().setTimeScale(1.0f);
}

void Loading2::fixedUpdate() {
    if (load == nullptr) {
        return;
    }
    const float fraction = std::clamp(load->fillAmount() + time().fixedDeltaTime() * 0.45f, 0.0f, 1.0f);
    load->setFillAmount(fraction);
    if (Percen != nullptr) {
        Percen->text = percentText(fraction);
    }
}

std::string Loading2::percentText(float fraction) {
    return fmt::format("{:02d}%", static_cast<int>(std::lround(fraction * 100.0f)));
}

}  // namespace game
