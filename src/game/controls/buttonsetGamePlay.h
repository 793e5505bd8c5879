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
    float alphavalue = 0.0f;
    float alphavalue1 = 0.0f;
    float alphavalue2 = 0.0f;
    float alphavalue3 = 0.0f;
    float alphavalue4 = 0.0f;
    float alphavalue5 = 0.0f;
    float alphavalue6 = 0.0f;
    float alphavalue7 = 0.0f;
    float alphavalue8 = 0.0f;
    float alphavalue9 = 0.0f;
    float alphavalue10 = 0.0f;
    float alphavalue11 = 0.0f;
    // The size last applied to controls 0..11 (scalevalue is control 0), a scale factor; 0 until applied.
    float scalevalue = 0.0f;
    float scalevalue1 = 0.0f;
    float scalevalue2 = 0.0f;
    float scalevalue3 = 0.0f;
    float scalevalue4 = 0.0f;
    float scalevalue5 = 0.0f;
    float scalevalue6 = 0.0f;
    float scalevalue7 = 0.0f;
    float scalevalue8 = 0.0f;
    float scalevalue9 = 0.0f;
    float scalevalue10 = 0.0f;
    float scalevalue11 = 0.0f;
    // Scene data: the twelve controls in layout number order (0 gas .. 11 pause).
    std::array<engine::Object*, kLayoutButtonCount> btn{};

    // Each activation. Mode ("Choice") 0: opacity, then size, then position of every control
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
