// FrameRateCounter: the "SHOW FPS" counter in the screen's bottom-left corner, over play and menus.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {
class Text;
}

namespace game {

// Counts real frames and shows their rate, averaged over kWindowSeconds of real time, so the
// figure reads steadily instead of flickering with every frame.
class FrameRateCounter : public engine::Component {
public:
    static constexpr double kWindowSeconds = 0.5;
    engine::Text* text = nullptr;  // scene data: the caption, "60 FPS"

    void update() override;

private:
    double seconds_ = 0.0;
    int frames_ = 0;
};

// Puts a counter into every scene that becomes active while the profile's ShowFrameRate is on
// (docs/profile.md): the Display panel's choice shows from the next scene on.
class FrameRateOverlay : public engine::EngineSystem {
public:
    explicit FrameRateOverlay(engine::Engine& /*engine*/) {}
    void sceneActivated(engine::Engine& engine, engine::Scene& scene) override;
};

}  // namespace game
