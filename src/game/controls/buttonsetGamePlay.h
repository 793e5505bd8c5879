// buttonsetGamePlay: gives the on-screen driving controls in play the layout arranged in the editor.
#pragma once

#include "engine/core/Component.h"
#include "game/controls/ControlPlaces.h"

#include <array>

namespace engine {
class Object;
}

namespace game {

// Sits on the driving controls' object (CarCanvas) and lays them out each time it is shown, so
// hiding and showing the controls gives the same result. It reads the profile and writes nothing.
// The same twelve objects are laid out in either control mode.
class buttonsetGamePlay : public engine::Component {
public:
    // The opacity last applied to controls 0..11 (alphavalue is control 0), 0..1; 0 until applied.
    float alphavalue = 0.0f;    // control 0, 0..1
    float alphavalue1 = 0.0f;   // control 1, 0..1
    float alphavalue2 = 0.0f;   // control 2, 0..1
    float alphavalue3 = 0.0f;   // control 3, 0..1
    float alphavalue4 = 0.0f;   // control 4, 0..1
    float alphavalue5 = 0.0f;   // control 5, 0..1
    float alphavalue6 = 0.0f;   // control 6, 0..1
    float alphavalue7 = 0.0f;   // control 7, 0..1
    float alphavalue8 = 0.0f;   // control 8, 0..1
    float alphavalue9 = 0.0f;   // control 9, 0..1
    float alphavalue10 = 0.0f;  // control 10, 0..1
    float alphavalue11 = 0.0f;  // control 11, 0..1
    // The size last applied to controls 0..11 (scalevalue is control 0), a scale factor; 0 until applied.
    float scalevalue = 0.0f;    // control 0, scale factor
    float scalevalue1 = 0.0f;   // control 1, scale factor
    float scalevalue2 = 0.0f;   // control 2, scale factor
    float scalevalue3 = 0.0f;   // control 3, scale factor
    float scalevalue4 = 0.0f;   // control 4, scale factor
    float scalevalue5 = 0.0f;   // control 5, scale factor
    float scalevalue6 = 0.0f;   // control 6, scale factor
    float scalevalue7 = 0.0f;   // control 7, scale factor
    float scalevalue8 = 0.0f;   // control 8, scale factor
    float scalevalue9 = 0.0f;   // control 9, scale factor
    float scalevalue10 = 0.0f;  // control 10, scale factor
    float scalevalue11 = 0.0f;  // control 11, scale factor
    // Scene data: the twelve controls in layout number order (0 gas .. 11 pause).
    std::array<engine::Object*, kLayoutButtonCount> btn{};

    // Each activation: gives the driving controls the stored on-screen choice (Auto, Always,
    // Never), then the layout. Mode ("Choice") 0: opacity, then size, then position of every control
    // whose flag of that property is set; the rest keep their designed values. Mode 2: "choice 2"
    // is logged and every control takes its captured default place, size kLayoutScale and an
    // opaque picture. Any other mode changes nothing.
    void onEnable() override;

private:
    // The k-th opacity and size fields, k in 0..11.
    float& alphaValue(int k);
    float& scaleValue(int k);
};

}  // namespace game
