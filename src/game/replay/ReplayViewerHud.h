// ReplayViewerHud: the replay viewer's screen: caption, state, the run's bar with checkpoint ticks, button captions.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class ReplayViewer;

class ReplayViewerHud : public engine::Component {
public:
    // Scene data.
    ReplayViewer* viewer = nullptr;
    engine::Text* caption = nullptr;      // "REPLAY  LEVEL 1  CAR 1  00:39.12"
    engine::Text* state = nullptr;        // "PAUSED  1x  FOLLOW  STEP 120 / 2379"
    engine::Text* problem = nullptr;      // a refused or diverging replay, in red
    engine::Text* pauseCaption = nullptr; // "PAUSE" / "PLAY"
    engine::Image* bar = nullptr;         // fills with the share of the run watched
    float barWidth = 0.0f;                // px
    std::vector<engine::Object*> ticks;      // one per checkpoint, placed once its step is known
    std::vector<engine::Object*> cpButtons;  // "CP1".., shown for the course's checkpoints

    // Every frame, after the viewer has read its keys.
    void lateUpdate() override;
};

}  // namespace game
