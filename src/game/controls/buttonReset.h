// buttonReset: captures the designed layout once as the default layout, and resets the editor to it.
#pragma once

#include "engine/core/Component.h"
#include "game/controls/ControlPlaces.h"

#include <array>

namespace engine {
class Object;
}

namespace game {

class buttonReset : public engine::Component {
public:
    // Scene data: the twelve editor layout buttons in layout number order (0 gas .. 11 pause).
    std::array<engine::Object*, kLayoutButtonCount> buttons{};

    // Before the first frame: the first start of the editor on this profile stores every button's
    // place as its default ("ButtonRX/RY/RZ" + k) and sets "Reset"; later starts log "Nothing".
    // The builder creates this component before buttonset, so the places captured are the
    // designed ones and not a stored layout.
    void start() override;

    // The editor's reset button: every stored flag cleared and layout mode 2 (the defaults); once
    // the defaults exist, every button takes its default place, size kLayoutScale and the designed
    // opacity. A press afterwards only selects; what the player then moves is stored on its own.
    void resetButton();
};

}  // namespace game
