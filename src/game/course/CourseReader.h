// CourseReader: reads a level's course file into a CourseDesc, checked whole.
#pragma once

#include "game/course/CourseDesc.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class CoursePath;

// The outcome of reading a course: the course, or every problem found with where it is.
struct CourseLoad {
    std::optional<CourseDesc> course;
    std::vector<std::string> errors;  // "<file>: piece 3 (curve): field \"radius\": ..."
    // The center-line the checks were made on, when they ran: a level goes on with it.
    std::shared_ptr<const CoursePath> path;
    bool ok() const { return course.has_value(); }
    // All errors, one a line.
    std::string errorText() const;
};

// Parses and checks a whole course document. Nothing is built from it here; a document with any
// error yields no course, so a level can never start half-built. `file` names it in messages.
CourseLoad parseCourse(const nlohmann::json& document, const std::filesystem::path& file);

// parseCourse without the checks that need the center-line (items on the path, the road running
// into itself, the race order): the course editor runs those itself to tell a piece that cannot
// be from a course that is not finished yet.
CourseLoad parseCourseFields(const nlohmann::json& document, const std::filesystem::path& file);

// Reads and parses data/levels/NN.json (or any path), including the geometric checks of the
// path (self-crossing, items off the path) that need the center-line.
CourseLoad loadCourseFile(const std::filesystem::path& file);

}  // namespace game
