/*
 * Adds a focus scope to each child of the menu root and fills it from a fixed table matched by the
 * panel's exact name. A panel with no row still gets its scope, just without a first focus, so a
 * renamed panel loses its entry silently.
 */
#include "game/menu/MenuFocus.h"

#include "engine/core/Object.h"
#include "engine/ui/FocusScope.h"

#include <string_view>
#include <vector>

namespace game {
namespace {

struct PanelFocus {
    std::string_view panel;
    std::vector<std::string_view> first;  // paths under the panel, the first reachable one wins
    bool carKeys = false;                 // left and right change the car
};

const std::vector<PanelFocus>& panelFocus() {
    static const std::vector<PanelFocus> table = {
        {"Home", {"Play"}},
        {"Showroom", {"Select", "Buy"}, true},
        {"Mode", {"Career"}},
        {"LevelMap", {"Level1"}},
        {"Quit", {"Box/No"}},
        {"Garage", {}, true},
        {"DailyReward", {"Box/Claim", "Box/Close"}},
        {"NotEnoughMsg", {"Box/Close"}},
        {"SuccessMsg", {"Box/Close"}},
        {"NoNetMsg", {"Box/Close"}},
    };
    return table;
}

}  // namespace

void addMenuFocus(engine::Object& menuRoot) {
    for (engine::Object* panel : menuRoot.children()) {
        auto& scope = panel->add<engine::FocusScope>();
        for (const PanelFocus& entry : panelFocus()) {
            if (entry.panel != panel->name()) {
                continue;
            }
            scope.horizontalKeysReserved = entry.carKeys;
            // Table order is kept as priority: DailyReward lists Claim before Close. A path that
            // finds no widget is skipped, so the list may end up shorter or empty.
            for (std::string_view path : entry.first) {
                if (engine::Object* widget = panel->findChild(path)) {
                    scope.firstFocus.push_back(widget);
                }
            }
        }
    }
}

}  // namespace game
