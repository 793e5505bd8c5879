// The center-line walk reads what CoursePath::at gives at every distance, past both ends too.
#include "game/course/CourseReader.h"
#include "game/course/CoursePath.h"
#include "game/level/CenterLineWalk.h"
#include "game/scenes/Courses.h"

#include <gtest/gtest.h>

namespace {

TEST(CenterLineWalk, GivesWhatThePathGivesAtGrowingDistances) {
    for (int level : {1, 10}) {
        const game::CourseLoad load = game::loadCourseFile(game::courseFile(level));
        ASSERT_TRUE(load.ok()) << load.errorText();
        const game::CoursePath path(*load.course);
        game::CenterLineWalk walk(path);
        int gaps = 0;
        // Odd steps land between samples, on them and beyond both ends.
        for (float d = -10.0f; d < path.length() + 10.0f; d += 0.37f) {
            const game::CenterSample want = path.at(d);
            const game::CenterShape got = walk.at(d);
            ASSERT_EQ(got.pitch, want.pitch) << "level " << level << " at " << d;
            ASSERT_EQ(got.curvature, want.curvature) << "level " << level << " at " << d;
            ASSERT_EQ(got.road, want.road) << "level " << level << " at " << d;
            gaps += want.road ? 0 : 1;
        }
        EXPECT_GT(gaps, 0) << "level " << level << " has jumps, so the road flag was seen both ways";
    }
}

}  // namespace
