#include "CourseDriveSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace course_test {
namespace {

struct DriveCase {
    int level;
    int car;
    const char* why;
};

class CourseDriveTest : public ::testing::TestWithParam<DriveCase> {};

// Each written level must be won from its start by a plain line-following driver in the slowest
// car and in the fastest one (which flies furthest off the jumps), within the level's time limit
// with room to spare for a player who is less tidy.
TEST_P(CourseDriveTest, TheLineFollowerReachesTheFinishInTime) {
    const DriveCase c = GetParam();
    engine::Log::setEcho(false);
    CourseDrive drive(c.level, c.car);
    ASSERT_TRUE(drive.ready()) << "level " << c.level << " did not build";
    const float limit = game::levelSettings().leveltime[static_cast<std::size_t>(c.level - 1)];
    DriveResult r = drive.run(limit);
    RecordProperty("seconds", fmt::format("{:.2f}", r.seconds));
    RecordProperty("topSpeed", fmt::format("{:.1f}", r.topSpeed));
    std::printf("level %d car %d: %s in %.2f s of %.0f s, top speed %.1f m/s, %.0f m of %.0f m, coins %d, views %d\n",
                c.level, c.car, r.finished ? "finished" : "did not finish", r.seconds, limit, r.topSpeed, r.furthest,
                drive.track().finishDistance(), r.entersByTag["coin"], r.entersByTag["camView"]);
    EXPECT_TRUE(r.failedOn.empty()) << "touched " << r.failedOn << " after " << r.seconds << " s at "
                                    << r.furthest << " m";
    ASSERT_TRUE(r.finished) << "stopped at " << r.furthest << " m";
    EXPECT_LT(r.seconds, 0.8 * limit);
    // Every camera view and checkpoint lies across the road, so a car on the line passes them all.
    int views = 0, checkpoints = 0;
    for (const auto& item : drive.track().course().items) {
        views += item.kind == "camView";
        checkpoints += item.kind == "checkpoint";
    }
    EXPECT_EQ(r.entersByTag["camView"], views);
    EXPECT_EQ(r.entersByTag["checkpoint"], checkpoints);
}

INSTANTIATE_TEST_SUITE_P(Levels, CourseDriveTest,
                         ::testing::Values(DriveCase{1, 1, "slowest car"}, DriveCase{1, 6, "fastest car"},
                                           DriveCase{2, 1, "slowest car"}, DriveCase{2, 6, "fastest car"}),
                         [](const auto& info) {
                             return fmt::format("Level{}Car{}", info.param.level, info.param.car);
                         });

}  // namespace
}  // namespace course_test
