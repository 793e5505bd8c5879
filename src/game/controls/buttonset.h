// buttonset: the layout editor's store of button positions and the defaults it captured.
#pragma once

#include "engine/core/Component.h"
#include "game/controls/ControlPlaces.h"

#include <array>

namespace engine {
class Object;
}

namespace game {

// Places the editor's buttons from the stored layout when the editor first opens, and while a
// button is being dragged stores the selected button's position every frame, so that whatever
// ends the drag (a release, a hidden editor, a killed process) the last place shown is the one kept.
class buttonset : public engine::Component {
public:
    // Carried across scenes: a layout button is being dragged (set and cleared by mousedrag).
    static inline bool move = false;

    // Scene data: the twelve editor layout buttons in layout number order (0 gas .. 11 pause).
    std::array<engine::Object*, kLayoutButtonCount> buttons{};

    // Before the first frame: mode "Choice" not 0 puts every button at its captured default;
    // mode 0 puts each button whose position flag is set at its stored place, the rest stay.
    void start() override;
    // Every frame while `move`: stores button buttonIndex::i's position and its flag; a drag after
    // a reset leaves the defaults (mode 0) for that button alone.
    void update() override;
};

}  // namespace game
