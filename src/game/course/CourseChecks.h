// CourseChecks: the checks of a read course that look at it whole rather than field by field.
#pragma once

#include "game/course/CourseDesc.h"
#include "game/course/CourseFields.h"

namespace game {
class CoursePath;
}

namespace game::course_read {

// Jump gaps need road before and after them, and a landing piece between two of them.
void checkGaps(Problems& problems, const CourseDesc& course);

// Camera views numbered by the writer must match their order in the file.
void checkViewNumbers(Problems& problems, const CourseDesc& course);

// Checks that need the center-line: items must lie on the path, the road must not run into
// itself, and the order of start, checkpoints and finish must make a race.
void checkAgainstPath(Problems& problems, const CourseDesc& course);
// The same on the course's center-line made already.
void checkAgainstPath(Problems& problems, const CourseDesc& course, const CoursePath& path);

}  // namespace game::course_read
