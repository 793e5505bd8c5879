/*
 * Works out the share of the window-filling UI to draw.
 */
#include "engine/render/UiScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float autoUiScale(float dpi) {
    if (!std::isfinite(dpi) || dpi <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(dpi / kReferenceDpi, kMinUiScale, kMaxUiScale);
}

float uiScaleShare(float chosen, float dpi) {
    if (!std::isfinite(chosen) || chosen <= 0.0f) {
        return 1.0f;
    }
    // At 192 dpi the automatic scale is 2, so a chosen 1 gives 0.5.
    return std::min(1.0f, std::clamp(chosen, kMinUiScale, kMaxUiScale) / autoUiScale(dpi));
}

}  // namespace engine
