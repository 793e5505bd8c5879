// CustomCourses: the player's own course files: their folder, saving one safely, listing them all.
#pragma once

#include "game/course/CourseDesc.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::editor {

class CourseDraft;

// $XDG_DATA_HOME/skyramp/courses (else ~/.local/share/skyramp/courses): the profile's data folder.
std::filesystem::path customCourseFolder();

// One file of the folder: its course, or why it cannot be played.
struct CustomCourse {
    std::filesystem::path file;
    std::string name;          // the course's title; the file's name when it has none or does not load
    std::uint64_t digest = 0;  // of the file's bytes: what its records and replays are kept under
    std::optional<CourseDesc> course;
    std::string error;         // the loader's verdict, one problem a line, when there is no course
    bool ok() const { return course.has_value(); }
};

// Reads one custom course with the game's loader; a shipped level's file (no "custom": true) is
// refused, so a copy cannot pass for a level.
CustomCourse readCustomCourse(const std::filesystem::path& file);

// Every *.json of `folder`, by file name; a missing folder has none. Nothing in it (a damaged
// file, a FIFO, a folder named like a course) stops the listing: each is listed with its error.
std::vector<CustomCourse> listCustomCourses(const std::filesystem::path& folder);

// The file a course named `name` is saved as in `folder`: letters and digits kept, lower case,
// the rest made dashes ("Harbour Loop 2" -> harbour-loop-2.json).
std::filesystem::path customCourseFile(const std::filesystem::path& folder, const std::string& name);

// Writes the draft to `file` atomically; refused (nothing written) while it has problems.
bool saveCustomCourse(const CourseDraft& draft, const std::filesystem::path& file, std::string& error);

}  // namespace game::editor
