// Courses: reads every level file at start-up and registers its course, intro and the ship as
// named resources; also the level settings of data/game.json that must agree with the courses.
#pragma once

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

// Read once from data/game.json; missing or malformed entries are logged and filled with
// defaults ("Course01", "Intro01", 120 s).
const LevelSettings& levelSettings();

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

}  // namespace game
