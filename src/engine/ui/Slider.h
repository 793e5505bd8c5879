// Slider: a widget holding a number in [min, max] that the player drags along its rect.
#pragma once

#include "engine/ui/Selectable.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace engine {

// The value always lies in [min, max] (and is whole while wholeNumbers is set). Every actual
// change, by a drag or by code, runs onValueChanged with the new value; setting the value it
// already has runs nothing. The slider's track is its RectTransform: a press or drag at a point
// sets the value at that point's place along the track (the ends of the rect are min and max).
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(float minValue, float maxValue, float value);

    Direction direction = Direction::LeftToRight;  // where min lies: left, right, bottom, top
    glm::vec4 fillColor{0.25f, 0.6f, 1.0f, 1.0f};  // the track's filled part (renderer)
    glm::vec4 handleColor{1.0f};                    // the handle at the value (renderer)

    // Run in order with the new value after each change. A callback may set the value again;
    // that change notifies in turn.
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds, with wholeNumbers) and notifies when the result differs from the value.
    void setValue(float value);
    // The same without running onValueChanged (for restoring a widget without side effects).
    void setValueWithoutNotify(float value);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing a limit re-clamps the value, which notifies if it moves. A max below the min
    // counts as equal to the min.
    void setMinValue(float minValue);
    void setMaxValue(float maxValue);
    void setRange(float minValue, float maxValue);

    // Whole numbers: the value is rounded to the nearest integer (halves away from zero).
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);

    // The value's place in the range, 0 (min) to 1 (max); 0 when min equals max.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    // The value at a screen point's place along the track, clamped to the range.
    float valueAtPoint(glm::vec2 point) const;

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    float constrain(float value) const;
    void set(float value, bool notify);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace engine
