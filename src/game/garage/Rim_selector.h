// Rim_selector: shows the stored rim style on one wheel, whose children 0..6 are the seven rim models.
#pragma once

#include "engine/core/Component.h"

namespace game {

class VehicleSelection;

class Rim_selector : public engine::Component {
public:
    VehicleSelection* VC = nullptr;  // the garage; used only when `store` is set (scene data)
    // Marks the selector whose every activation gives the stored style's material its default
    // color back and resets the stored style to 0 (scene data).
    bool store = false;

    // Each activation: with `store`, VC's rimdefaultcolor, then "rim" = 0.
    void onEnable() override;
    // Before the first frame: updaterims.
    void start() override;
    // Hides all seven rim models, then shows the stored style's (none when "rim" is outside 0..6).
    void updaterims();

private:
    void called();
};

}  // namespace game
