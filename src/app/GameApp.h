// GameApp: the program around the game: profile, engine, host, and what the command line asks.
#pragma once

#include "app/Options.h"

namespace app {

// Runs the game as `options` say; returns the process exit code.
int runGame(const Options& options);

}  // namespace app
