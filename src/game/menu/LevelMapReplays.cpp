/*
 * Matches the level map's replay buttons to the replay files on disk and passes a request to watch
 * one to the viewer session. The files are looked at on start and whenever the map goes from
 * hidden to shown, not every frame. A refused request leaves its reason in the notice, which the
 * next refresh clears.
 */
#include "game/menu/LevelMapReplays.h"

#include "game/menu/MainMenu.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/ViewerSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <filesystem>

namespace game {
namespace {

bool kept(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void show(engine::Object* o, bool shown) {
    if (o != nullptr && o->activeSelf() != shown) {
        o->setActive(shown);
    }
}

}  // namespace

bool LevelMapReplays::watch(int level, bool bestRun) {
    std::string error;
    if (engine().system<ViewerSession>().watchKept(level, bestRun, ViewerEntry::LevelMap, error)) {
        return true;
    }
    if (notice != nullptr) {
        notice->text = "CANNOT WATCH: " + error;
    }
    return false;
}

void LevelMapReplays::refresh() {
    for (int level = 1; level <= kLevels; ++level) {
        const auto k = static_cast<std::size_t>(level - 1);
        show(best[k], kept(bestReplayPath(level)));
        show(last[k], kept(lastReplayPath(level)));
    }
    if (notice != nullptr) {
        notice->text.clear();
    }
}

void LevelMapReplays::start() {
    refresh();
    // The session is asked before menu is tested, so the call is made even when no menu is wired.
    if (engine().system<ViewerSession>().takeLevelMapReturn() && menu != nullptr) {
        menu->MenuSelection("Levels");
    }
}

void LevelMapReplays::update() {
    const bool shown = levelMap != nullptr && levelMap->activeInHierarchy();
    // Only the change from hidden to shown reads the disk; mapShown_ remembers the previous frame.
    if (shown && !mapShown_) {
        refresh();
    }
    mapShown_ = shown;
}

}  // namespace game
