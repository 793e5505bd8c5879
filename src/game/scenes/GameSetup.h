// GameSetup: registers the game's scenes, resources and automation names with the engine.
#pragma once

namespace engine {
class Engine;
}

namespace game {

// The scenes by build index: 0 the boot scene, 1 "MainMenu", 2 the gameplay scene, 3 the course editor.
constexpr int kBootScene = 0;
constexpr int kMenuScene = 1;
constexpr int kGameplayScene = 2;
constexpr int kEditorScene = 3;

// Who reads and registers the level files (registerCourses): installGame at once, or the caller,
// who may do it on a worker beside other start-up work, done before any scene is loaded.
enum class CourseRegistration { Now, ByCaller };

void installGame(engine::Engine& engine, CourseRegistration courses = CourseRegistration::Now);

}  // namespace game
