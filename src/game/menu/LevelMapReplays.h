// LevelMapReplays: the level map's way to watch a level's kept best or last run, and the way back to it.
#pragma once

#include "engine/core/Component.h"

#include <array>
#include <string>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class MainMenu;

// On the menu's root. Each time the level map shows, a level's "BEST" and "LAST" buttons show
// where that run is kept; a press opens the replay viewer on it, or says on the map why it cannot.
// A menu opened by leaving the viewer starts on the level map.
class LevelMapReplays : public engine::Component {
public:
    static constexpr int kLevels = 10;

    // Scene data.
    MainMenu* menu = nullptr;
    engine::Object* levelMap = nullptr;
    std::array<engine::Object*, kLevels> best{};  // index level - 1
    std::array<engine::Object*, kLevels> last{};
    engine::Text* notice = nullptr;  // why a replay cannot be watched

    // Opens the viewer on `level`'s kept best or last run; false with the reason shown on the map.
    bool watch(int level, bool bestRun);
    // Shows each level's buttons as its kept runs are now.
    void refresh();

    void start() override;
    void update() override;

private:
    bool mapShown_ = false;
};

}  // namespace game
