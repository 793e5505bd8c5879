// GhostSettingsPanel: the Settings' "Ghost" panel: the ghost car on or off, and whose run it drives.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

// Fills `ghostPanel` (the full-screen "Settings/Ghost", hidden) with two rows, "Settings/Ghost/Card/Ghost"
// (ON / OFF) and ".../Source" (BEST / AUTHOR), and a back button ("Back"). A press stores the
// choice in the profile at once; the next run drives with it. `click` is the menu's click sound.
void buildGhostSettings(engine::Object& ghostPanel, engine::AudioSource& click);
// Adds the "GHOST" button ("Settings/GhostButton", right of "DISPLAY") to the Settings panel
// `settings`; made before the other sub-panels so that they draw over it when open.
engine::Button& addGhostButton(engine::Object& settings);
// Adds the panel `opener` opens.
void addGhostSettings(engine::Object& settings, engine::Button& opener, engine::AudioSource& click);

}  // namespace game
