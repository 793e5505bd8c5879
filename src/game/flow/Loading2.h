// Loading2: the progress bar and percentage of a loading overlay.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Loading2 : public engine::Component {
public:
    engine::Image* load = nullptr;   // the bar; its fill fraction 0..1 is the progress shown
    engine::Text* Percen = nullptr;  // the progress in percent, "00%" to "100%"

    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;

    // The text shown for a fill fraction: whole percent, halves away from zero, two digits at least.
    static std::string percentText(float fraction);

private:
    float startFill_ = 0.0f;  // the fill the scene gave the bar; each showing starts from it
};

}  // namespace game
