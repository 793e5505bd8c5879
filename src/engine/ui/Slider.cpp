/*
 * Routes value changes from code, pointers and new limits through set(), which constrains the
 * value, stops if nothing moved, and notifies if asked. Pointer positions become values by way of
 * the RectTransform's normalized coordinates.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Slider::Slider(float minValue, float maxValue, float value) : min_(minValue), max_(maxValue) {
    value_ = constrain(value);
}

float Slider::constrain(float value) const {
    // std::clamp needs a low bound not above the high one, so a max below min is raised to min.
    // With whole numbers, min 0.5 and input 0.2, rounding gives 0 and the clamp 0.5.
    const float hi = std::max(min_, max_);
    if (wholeNumbers_) {
        value = std::round(value);
    }
    // Limits win over rounding: a fractional min is a reachable value.
    return std::clamp(value, min_, hi);
}

void Slider::set(float value, bool notify) {
    if (std::isnan(value)) {
        Log::warn("ui", "slider '{}': ignored a NaN value", object().path());
        return;
    }
    const float next = constrain(value);
    if (next == value_) {
        return;
    }
    value_ = next;
    if (!notify) {
        return;
    }
    // A copy, since a callback may add or remove entries while the loop runs. value_ is already
    // stored, so callbacks read the new value; after a nested change the remaining ones still get
    // this call's number.
    const std::vector<std::function<void(float)>> callbacks = onValueChanged;
    for (const auto& fn : callbacks) {
        if (fn) {
            fn(next);
        }
    }
}

void Slider::setValue(float value) { set(value, true); }

void Slider::setValueWithoutNotify(float value) { set(value, false); }

void Slider::setMinValue(float minValue) { setRange(minValue, max_); }

void Slider::setMaxValue(float maxValue) { setRange(min_, maxValue); }

void Slider::setRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) {
        Log::warn("ui", "slider '{}': ignored a NaN limit", object().path());
        return;
    }
    // Both limits are stored before the value is constrained: 0..1 with value 1 changed to 0..0.5
    // moves the value to 0.5 and notifies.
    min_ = minValue;
    max_ = maxValue;
    set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    set(value_, true);
}

float Slider::normalizedValue() const {
    const float range = std::max(min_, max_) - min_;
    return range > 0.0f ? (value_ - min_) / range : 0.0f;
}

void Slider::setNormalizedValue(float fraction) {
    const float hi = std::max(min_, max_);
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    // The ends land exactly on the limits, not on min + 1·range with its rounding.
    setValue(f >= 1.0f ? hi : min_ + f * (hi - min_));
}

float Slider::valueAtPoint(glm::vec2 point) const {
    const RectTransform* rect = object().get<RectTransform>();
    if (rect == nullptr) {
        return value_;
    }
    const glm::vec2 uv = rect->normalizedPoint(point);
    float f = 0.0f;
    switch (direction) {
    case Direction::LeftToRight: f = uv.x; break;
    case Direction::RightToLeft: f = 1.0f - uv.x; break;
    case Direction::BottomToTop: f = uv.y; break;
    case Direction::TopToBottom: f = 1.0f - uv.y; break;
    }
    const float hi = std::max(min_, max_);
    f = std::clamp(f, 0.0f, 1.0f);
    // For RightToLeft over 0..10, uv.x 0.25 gives f 0.75 and the value 7.5, or 8 with whole
    // numbers.
    return constrain(f >= 1.0f ? hi : min_ + f * (hi - min_));
}

void Slider::onPointerDown(const PointerEvent& event) {
    // The base runs first, so pressed() is already true when the value callbacks run.
    Selectable::onPointerDown(event);
    if (interactable) {
        setValue(valueAtPoint(event.position));
    }
}

void Slider::onDrag(const PointerEvent& event) {
    if (interactable) {
        setValue(valueAtPoint(event.position));
    }
}

}  // namespace engine
