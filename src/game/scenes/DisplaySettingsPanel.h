// DisplaySettingsPanel: the Settings' "Display" panel: window mode, vsync, frame cap, frame rate, UI scale,
// graphics quality and speed units, each a button that steps through its choices.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace game {

// Fills `displayPanel` (the full-screen "Settings/Display", hidden, in the scene being built) with one row per setting and a
// back button ("Back") that hides it again. Every press stores the new value in the profile at once;
// the window and the renderer take them at the next start, the speedometer at the next run.
// `click` is the menu's click sound. docs/menu.md lists the paths.
void buildDisplaySettings(engine::Object& displayPanel, engine::AudioSource& click);

}  // namespace game
