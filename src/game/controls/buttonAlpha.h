// buttonAlpha: an opacity slider of the layout editor, fading its button's picture and storing the value.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {
class Object;
class Slider;
}  // namespace engine

namespace game {

// Sits on the slider object that buttonIndex shows and hides, so only the shown slider applies
// and stores. Nothing applies or stores while the layout mode ("Choice") is not 0, the defaults
// after a reset; the slider keeps its value through it.
class buttonAlpha : public engine::Component {
public:
    float alpha = 1.0f;                // the value last taken from the slider, opacity 0..1
    engine::Slider* volume = nullptr;  // scene data: the slider widget
    engine::Object* btn = nullptr;     // scene data: the layout button whose picture it fades
    std::int32_t j = 0;                // scene data: that button's number, 0..11

    // Before the first frame: in the defaults' mode the picture shows opaque ("NothingAlpha" is
    // logged); in the player's mode a stored opacity moves the slider and the picture follows it.
    void start() override;
    // Every frame in the player's mode: the picture takes the slider's value, stored with its flag.
    void update() override;
};

}  // namespace game
