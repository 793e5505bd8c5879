// ConsoleCommands: the console's own commands (frames, click, call, key, clock, quit, help, ...).
#pragma once

namespace engine {
class Automation;
}

namespace app {

// Adds the built-in commands to the same table as the game's commands; a built-in replaces a game
// command of the same name, so scripts always find the console's meaning of its own words.
void registerConsoleCommands(engine::Automation& automation);

}  // namespace app
