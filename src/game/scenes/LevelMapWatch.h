// LevelMapWatch: the level map's "BEST" and "LAST" replay buttons under each level's tile.
#pragma once

#include "engine/core/Fwd.h"

namespace game {

class MainMenu;

// Adds the buttons under the tiles "Level1".."Level10" of `levelMap` and the LevelMapReplays on
// `menuRoot` that shows them and opens the viewer.
void addLevelMapWatch(engine::Scene& scene, engine::Object& menuRoot, engine::Object& levelMap, MainMenu& menu);

}  // namespace game
