// Every level played through headless, intro, countdown and the autopilot's run, with every frame
// looked at through the camera on screen: the intro always shows the course, and every other
// camera (follow, countdown, the cinematic views) always has the car on screen and in sight.
#include "GameplaySceneSupport.h"

#include "engine/core/Time.h"
#include "game/level/Autopilot.h"
#include "game/level/CameraCheck.h"
#include "game/level/GamePlay.h"
#include "game/level/PlayerScript.h"
#include "game/level/TimerSeconds.h"
#include "game/scenes/Courses.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// The picture shape the shots are judged for: a car near the left or right edge can be on screen
// at 16:9 and off it on a narrower screen.
constexpr float kAspect = 16.0f / 9.0f;

// Tally of one level's run. look() is called once after each frame, and endSpan() once more after
// the last, since a run of flagged frames still open then has no duration in the message yet.
struct LevelWatch {
    int introFrames = 0;
    int driveFrames = 0;
    std::map<std::string, int> flaggedByCamera;  // camera path -> flagged frames
    std::string spans;                           // runs of flagged frames, for the message
    // Also marks whether a run is open: empty means none is.
    std::string lastCamera;                      // of the frame before, when it was flagged
    double spanStart = 0.0;
    bool finished = false;

    int flagged() const {
        int n = 0;
        for (const auto& [name, count] : flaggedByCamera) {
            n += count;
        }
        return n;
    }
    // Counts the frame by what the camera shows, not by carDriving, which only goes to
    // shotFlagged(). A clean frame closes the open run; a flagged one is counted under its camera.
    void look(engine::Scene& scene, bool carDriving, double now) {
        const game::CameraShot shot = game::inspectCameraShot(scene, kAspect);
        (shot.intro ? introFrames : driveFrames) += 1;
        if (!game::shotFlagged(shot, carDriving)) {
            endSpan(now);
            return;
        }
        ++flaggedByCamera[shot.cameraName];
        // The same camera flagged again just lengthens the open run. A change of camera closes it
        // and opens another, so flags on camera A from 12.0 s and on B from 12.5 s give two
        // entries, the first lasting 0.5 s. The details printed are those of a run's first frame.
        if (lastCamera != shot.cameraName) {
            endSpan(now);
            std::ostringstream s;
            s << "\n  from " << now << " s, view " << game::PlayerScript::camView << ", " << shot.cameraName << " (car on screen " << shot.carOnScreen
              << ", in sight " << shot.carInSight << ", course points " << shot.courseOnScreen << ")";
            spans += s.str();
            lastCamera = shot.cameraName;
            spanStart = now;
        }
    }
    // Does nothing when no run is open, so look() can call it on every clean frame.
    void endSpan(double now) {
        if (!lastCamera.empty()) {
            spans += " for " + std::to_string(now - spanStart) + " s";
            lastCamera.clear();
        }
    }
};

LevelWatch watchLevel(int level) {
    leveltest::GameplayRun run(level, 1);
    LevelWatch w;
    for (int i = 0; i < 10 && game::GamePlay::Instance == nullptr; ++i) {
        run.frames(1);
    }
    engine::Scene& scene = run.scene();
    game::GamePlay* play = game::GamePlay::Instance;
    if (play == nullptr) {
        ADD_FAILURE() << "no gameplay";
        return w;
    }
    // The intro, to the countdown.
    for (int i = 0; i < 50 * 30 && !play->countdownStarted(); ++i) {
        run.frames(1);
        w.look(scene, false, run.engine.time().time());
    }
    game::Autopilot::engage(scene);
    // The clock also stands still before the drive, so a stopped clock means the end only once it
    // has been seen running.
    bool clockRan = false;
    for (int i = 0; i < 50 * 240; ++i) {
        run.frames(1);
        const bool driving = game::TimerSeconds::timerIsRunning;
        clockRan = clockRan || driving;
        if (clockRan && !driving) {
            // A clock that stopped with time left counts as finished; one that ran down to zero
            // does not. If the 12000 frames run out first, finished stays false.
            w.finished = game::TimerSeconds::timeRemaining > 0.0f;
            break;
        }
        w.look(scene, true, run.engine.time().time());
    }
    w.endSpan(run.engine.time().time());
    return w;
}

class CameraCheck : public ::testing::TestWithParam<int> {};

TEST_P(CameraCheck, TheIntroShowsTheCourseAndEveryCameraKeepsTheCarInSight) {
    const LevelWatch w = watchLevel(GetParam());
    std::ostringstream cameras;
    for (const auto& [name, count] : w.flaggedByCamera) {
        cameras << " " << name << ": " << count;
    }
    std::printf("level %d: %d intro frames, %d drive frames, %d flagged%s\n", GetParam(), w.introFrames,
                w.driveFrames, w.flagged(), cameras.str().c_str());
    // Without a minimum of intro frames, a run that showed no intro would pass the zero-flag check
    // with nothing looked at.
    EXPECT_GT(w.introFrames, 100) << "the intro played";
    EXPECT_TRUE(w.finished) << "the autopilot finished the level";
    EXPECT_EQ(w.flagged(), 0) << cameras.str() << w.spans;
}

// Range leaves out its end, so this runs levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(Levels, CameraCheck, ::testing::Range(1, 11));

}  // namespace
