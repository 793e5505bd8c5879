// GhostSettingsPanel: the Settings' "Ghost" panel: the ghost car on or off, and whose run it drives.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace game {

// Fills `ghostPanel` (the full-screen "Settings/Ghost", hidden) with two rows, "Settings/Ghost/Card/Ghost"
// (ON / OFF) and ".../Source" (BEST / AUTHOR), and a back button ("Back"). A press stores the
// choice in the profile at once; the next run drives with it. `click` is the menu's click sound.
void buildGhostSettings(engine::Object& ghostPanel, engine::AudioSource& click);
// Adds the "GHOST" button ("Settings/GhostButton", right of "DISPLAY") to the Settings panel
// `settings` and the panel it opens.
void addGhostSettings(engine::Object& settings, engine::AudioSource& click);

}  // namespace game
