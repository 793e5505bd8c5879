/*
 * Gives each level tile a pair of replay buttons and connects them to a LevelMapReplays component
 * on the menu's root. The buttons start hidden and are handed to that component, which also
 * receives the label for its notices.
 */
#include "game/scenes/LevelMapWatch.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/menu/LevelMapReplays.h"
#include "game/scenes/UiKit.h"

#include <fmt/format.h>

namespace game {

void addLevelMapWatch(engine::Scene& s, engine::Object& menuRoot, engine::Object& levelMap, MainMenu& menu) {
    auto& replays = menuRoot.add<LevelMapReplays>();
    replays.menu = &menu;
    replays.levelMap = &levelMap;
    for (int level = 1; level <= LevelMapReplays::kLevels; ++level) {
        engine::Object* tile = levelMap.findChild(fmt::format("Level{}", level));
        // A level without a tile is skipped, and its slots in `best` and `last` are not set here.
        if (tile == nullptr) {
            continue;
        }
        const auto k = static_cast<std::size_t>(level - 1);
        // Just under the tile, clear of the row below.
        for (const bool best : {true, false}) {
            // Centers at -43 and 43 with a width of 82 leave a gap of 4 between the two buttons.
            const glm::vec2 pos{best ? -43.0f : 43.0f, -95.0f};
            engine::Button& b = ui::button(s, best ? "WatchBest" : "WatchLast", tile, pos, {82.0f, 26.0f},
                                           best ? "BEST" : "LAST", palette::kQuiet, 15.0f, 10.0f);
            // Level and best are copied, since the loop variables are gone by the time of a click.
            b.onClick.push_back([&replays, level, best] { replays.watch(level, best); });
            b.object().setActive(false);
            (best ? replays.best : replays.last)[k] = &b.object();
        }
    }
    replays.notice = &ui::label(s, "WatchNotice", &levelMap, {640.0f, 40.0f}, {1200.0f, 30.0f}, "", 20.0f,
                                palette::kDanger, true);
}

}  // namespace game
