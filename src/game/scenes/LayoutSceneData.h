// LayoutSceneData: the layout editor's slider settings from the "controls" section of data/game.json, checked.
#pragma once

#include "game/controls/ControlPlaces.h"

#include <nlohmann/json.hpp>

namespace game {

// One kind of slider: its range and the value it shows before anything is stored.
struct LayoutSliderRange {
    float min = 0.0f;    // the slider's lowest value
    float max = 1.0f;    // its highest, > min
    float value = 1.0f;  // its designed value, min..max
};

struct LayoutSceneData {
    // Opacity of a button's picture, 0..1. Never quite transparent: a control the player cannot
    // see is a control the player cannot find again.
    LayoutSliderRange opacity{0.2f, 1.0f, kControlOpacity};
    // Size, a scale factor > 0. The designed value is the default size, so a first visit to the
    // editor (which stores every slider's value) leaves every control as designed.
    LayoutSliderRange size{0.25f, 0.75f, kLayoutScale};
};

// Reads the section; a missing or malformed slider setting is logged and that slider keeps its
// defaults above, so a damaged file still gives an editor that works.
LayoutSceneData readLayoutSceneData(const nlohmann::json& section);

}  // namespace game
