// buttonAlpha: an opacity slider of the layout editor, fading its button's picture and storing the value.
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
// "Choice" 0) for this opacity alone.
class buttonAlpha : public engine::Component {
public:
    float alpha = kControlOpacity;     // the value last taken from the slider, opacity 0..1
    engine::Slider* volume = nullptr;  // scene data: the slider widget
    engine::Object* btn = nullptr;     // scene data: the layout button whose picture it fades
    std::int32_t j = 0;                // scene data: that button's number, 0..11

    // Before the first frame: in the defaults' mode the picture shows the designed opacity
    // ("NothingAlpha" is logged); in the player's mode a stored opacity moves the slider and the
    // picture follows it.
    void start() override;
    // Every frame the slider moved: the picture takes the slider's value, stored with its flag.
    void update() override;
};

}  // namespace game
