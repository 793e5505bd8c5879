/*
 * Shows a caption for a fixed time, then hides its object. Both show methods go through present(),
 * which restarts the countdown, so a new caption replaces the old one and gets its full time.
 */
#include "game/trial/SplitDisplay.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/trial/TimeText.h"

#include <cmath>
#include <utility>

namespace game::trial {

void SplitDisplay::show(double difference) { present(splitText(difference), colorFor(difference)); }

void SplitDisplay::showTime(double seconds) { present(runTimeText(seconds), colorFor(0.0)); }

void SplitDisplay::present(std::string caption, const glm::vec4& color) {
    if (text == nullptr) {
        return;
    }
    text->text = std::move(caption);
    text->color = color;
    text->object().setActive(true);
    left_ = kShownSeconds;
}

void SplitDisplay::update() {
    if (left_ <= 0.0) {
        return;
    }
    left_ -= time().deltaTime();
    if (left_ <= 0.0 && text != nullptr) {
        text->object().setActive(false);
    }
}

glm::vec4 SplitDisplay::colorFor(double difference) {
    // Rounded to hundredths as splitText() does, so color and caption agree: 0.004 s is written
    // "0.00" in white.
    const long long cs = std::llround(difference * 100.0);
    if (cs < 0) {
        return {0.35f, 0.65f, 1.0f, 1.0f};
    }
    if (cs > 0) {
        return {1.0f, 0.3f, 0.3f, 1.0f};
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace game::trial
