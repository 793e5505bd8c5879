// buttonScale: a size slider of the layout editor, sizing its button and storing the value.
#pragma once

#include "engine/core/Component.h"
#include "game/controls/ControlPlaces.h"

#include <cstdint>

namespace engine {
class Object;
class Slider;
}  // namespace engine

namespace game {

// Sits on the slider object that buttonIndex shows and hides, so only the shown slider applies
// and stores, and only when the player moves it: an editor opened and closed stores nothing. The
// slider keeps its value through a reset; moving it afterwards leaves the defaults (mode
// "Choice" 0) for this size alone. A size is the button's x and y scale; its z scale stays kLayoutScale.
class buttonScale : public engine::Component {
public:
    float alpha = kLayoutScale;        // the size last taken from the slider, a scale factor > 0
    engine::Slider* volume = nullptr;  // scene data: the slider widget
    engine::Object* btn = nullptr;     // scene data: the layout button it sizes
    std::int32_t j = 0;                // scene data: that button's number, 0..11

    // Before the first frame: in the defaults' mode the button takes the default size
    // ("NothingScaleing" is logged); in the player's mode a stored size moves the slider and the
    // button follows it.
    void start() override;
    // Every frame the slider moved: the button takes the slider's size, stored with its flag.
    void update() override;
};

}  // namespace game
