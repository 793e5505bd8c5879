// The automatic intro fly-over: it looks at the road throughout, and the level number makes each
// level's flight its own even over the same course.
#include "game/course/CourseReader.h"
#include "game/course/CourseTrack.h"
#include "game/scenes/IntroSweep.h"
#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(IntroSweep, LooksAtTheRoadAndEveryLevelFliesItsOwnWay) {
    game::CourseLoad load = game::loadCourseFile(game::dataDirectory() / "levels" / "01.json");
    ASSERT_TRUE(load.ok()) << load.errorText();
    game::CourseDesc course = *load.course;
    const game::CoursePath path(course);
    const float start = game::courseStartDistance(course, path);
    std::vector<glm::vec3> turnEyes;
    for (int level = 1; level <= 10; ++level) {
        course.level = level;
        const std::vector<game::IntroPose> poses = game::automaticSweep(course, path, start);
        ASSERT_GE(poses.size(), 2u);
        // Up to the settling behind the start line, the point looked at is on the road.
        for (const game::IntroPose& p : poses) {
            if (p.time > 0.84f * course.intro.duration) {
                break;
            }
            const game::CenterSample near = path.at(path.nearestDistance(p.look));
            EXPECT_LT(glm::length(p.look - near.position), 1.5f) << "level " << level << " at " << p.time << " s";
        }
        turnEyes.push_back(game::IntroFlyover::poseAt(poses, 0.2f * course.intro.duration).eye);
    }
    for (std::size_t a = 0; a < turnEyes.size(); ++a) {
        for (std::size_t b = a + 1; b < turnEyes.size(); ++b) {
            EXPECT_GT(glm::length(turnEyes[a] - turnEyes[b]), 20.0f) << "levels " << a + 1 << " and " << b + 1;
        }
    }
}

}  // namespace
