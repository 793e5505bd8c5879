// Courses: reads every level file at start-up and registers its course, intro and the ship as
// named resources; also the level settings of data/game.json that must agree with the courses.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

inline constexpr int kLevelCount = 10;

// The "level" section of data/game.json; each list has one entry per level (index n - 1 for
// level n) except CamViewsString, which has one per camera view of the whole game.
struct LevelSettings {
    std::vector<float> leveltime;              // s, time limit of each level
    std::vector<int> AssignCamviews;           // camera views of all earlier levels
    std::vector<std::string> CamViewsString;   // animation parameter of each camera view
    std::vector<std::string> Levels;           // resource names of the courses
    std::vector<std::string> StartScenes;      // resource names of the intros
};

// Read once from data/game.json; missing or short lists are filled with defaults ("Course01",
// "Intro01", 120 s); a list with a bad entry (a time limit not positive and finite, a name that
// is not a text) or more entries than there are levels is logged and replaced by the defaults.
const LevelSettings& levelSettings();
// The same from a "level" section (each call reads it anew).
LevelSettings readLevelSettings(const nlohmann::json& section);

// data/levels/NN.json of level n.
std::filesystem::path courseFile(int level);

// The verdict on one level file: its own checks, and agreement with the level settings (its
// number of camera views against AssignCamviews and CamViewsString).
struct CourseCheck {
    bool ok = false;
    std::string error;  // every problem, one a line; empty when ok
};
CourseCheck validateCourseFile(const std::filesystem::path& file);

// Registers the "ship" and, for every level whose file is present and sound, its course and
// intro under the names of Levels and StartScenes. A bad file is logged and its level left
// unregistered, so it can never start with half a course.
void registerCourses(engine::Engine& engine);

// Whether registerCourses left `level` out because its file is missing or was refused; the
// level map shows such a level as one that cannot be played.
bool courseRefused(int level);

// What registerCourses read of a registered level's file, kept so the menu need not read the file
// again: its title and the digest its records are kept under. Empty and 0 for a level left out.
struct RegisteredCourse {
    std::string title;
    std::uint64_t digest = 0;
};
RegisteredCourse registeredCourse(int level);

}  // namespace game
