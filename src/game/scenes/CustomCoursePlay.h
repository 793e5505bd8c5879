// CustomCoursePlay: starts a custom course file in the gameplay scene, as a level is started.
#pragma once

#include "game/course/CourseDesc.h"

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace game {

// The course's own "timeLimit", or, before its proof has set one, 15 s plus 1 s for every 12 m
// from the start to the finish, rounded up to 5 s (a generous limit for a first test drive).
float customTimeLimit(const CourseDesc& course);

// Reads `file` with the game's loader (a custom course only), registers it as the played course
// (level number 0) and loads the gameplay scene with car 1..10 at the end of the frame (at once
// when no scene runs yet). False with `error` when the file or the car is refused; nothing is
// changed then.
bool startCustomCourse(engine::Engine& engine, const std::filesystem::path& file, int car, std::string& error);

// The same without starting it: the course becomes the one level number 0 plays (a replay of it
// starts it then). False with `error` when the file is refused.
bool registerCustomCourse(engine::Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace game
