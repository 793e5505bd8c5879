// WindowSetup: the window a run opens, from the stored display settings with the command line's
// choices over them for this run only.
#pragma once

#include "app/Options.h"
#include "engine/host/WindowHost.h"
#include "game/settings/DisplaySettings.h"

namespace app {

engine::WindowOptions windowOptionsFor(const Options& options, const game::DisplaySettings& stored);

// Whether the window's size at the end of the run is the player's to remember: not when the
// command line chose it, and not for runs a script or a screenshot drives.
bool remembersWindowSize(const Options& options);

}  // namespace app
