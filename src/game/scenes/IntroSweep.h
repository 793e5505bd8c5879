// IntroSweep: the automatic intro fly-over of a course whose file gives no keys of its own.
#pragma once

#include "game/course/CourseDesc.h"
#include "game/course/CoursePath.h"
#include "game/scenes/IntroFlyover.h"

#include <vector>

namespace game {

// The camera always looks at a point of the road, so some of the course is in the picture at every
// moment, never empty sea (keys every twentieth of a second or so keep the curve between them on
// the road): a wide high turn around the course, then down beside the road and along it from the finish back towards the start, ending
// low behind the start line looking down the road. The level number sets where the turn begins,
// which way it goes, how high it flies and on which side of the road, so no two levels' intros
// look alike.
std::vector<IntroPose> automaticSweep(const CourseDesc& course, const CoursePath& path, float startDistance);

}  // namespace game
