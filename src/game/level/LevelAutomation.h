// LevelAutomation: the level run's console names (operations of its components, the driving
// commands) and the direct start of a level from the command line.
#pragma once

namespace engine {
class Automation;
class Engine;
}  // namespace engine

namespace game {

// Registers every public operation of the level run's components and the commands
// `drive`, `car` and `teleport` (docs/gameplay.md).
void registerLevelAutomation(engine::Automation& automation);

// Selects level 1..10 and car 1..10 as the menu would and loads the gameplay scene at the end of
// the frame (at once when no scene is running yet). Numbers outside 1..10 are logged and refused.
// Returns whether the level was started.
bool startLevelDirectly(engine::Engine& engine, int level, int car);

// Selects `level` (0: the custom course of CustomCourseSlot) and `car`, unchecked, and loads the
// gameplay scene at the end of the frame (at once when no scene is running yet).
void enterGameplay(engine::Engine& engine, int level, int car);

}  // namespace game
