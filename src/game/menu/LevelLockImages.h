// LevelLockImages: shows on the level map which levels are open and how far the player has come.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class LevelLockImages : public engine::Component {
public:
    // Scene data, wired by the menu builder.
    std::vector<engine::Object*> levels;  // buttons of levels 2..10 (element k: level k + 2); child 1 is the lock
    std::vector<engine::Text*> LevelNo;   // progress numbers, show the highest open level 2..10
    std::vector<engine::Image*> Level;    // progress bars, filled to highest open level / 10

    // Before the first frame (the level map is first shown): the stored "levels" applied once;
    // levels are only completed in play, so nothing changes while the menu is loaded.
    void start() override;

private:
    void unlock(int a);
};

}  // namespace game
