/*
 * Proves a custom course by driving it with each validated car and turning the runs into a time
 * limit and medals. startCustomCourseRun prepares an engine for one run, proveCourse drives the
 * cars in turn and stops at the first failure, and failureOf decides what counts as one.
 * runCourseValidation wraps this for the command line, printing the report and returning an exit
 * code. Times in the verdict come from two clocks: the limit from the time used, the medals from
 * the run time.
 */
#include "app/CourseValidation.h"

#include "app/RunProgress.h"
#include "game/course/CoursePath.h"
#include "game/editor/CustomCourses.h"
#include "game/level/CustomCourseSlot.h"
#include "game/scenes/CustomCoursePlay.h"
#include "game/trial/Medals.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

namespace app {
namespace {

using game::editor::ProofOutcome;

// The piece under `distance` m along the path.
int pieceAt(const game::CoursePath& path, float distance) {
    // Clamped, so a distance before the start or past the end still gives a piece of the path.
    return path.at(std::clamp(distance, 0.0f, path.length())).piece;
}

// Why a run does not prove the course, and where; empty when it does.
std::string failureOf(const LevelRun& r, const game::CourseDesc& course, const game::CoursePath& path, int& piece) {
    // The end of the run is the default place to blame; cases that no single place explains set -1
    // instead. The tests run in order and the first match is reported, so a run that fell and also
    // failed to finish is called a fall.
    piece = pieceAt(path, r.endDistance);
    if (r.crashSignal != 0) {
        return fmt::format("car {}: its run crashed (signal {})", r.car, r.crashSignal);
    }
    if (!r.started) {
        piece = -1;
        return fmt::format("car {}: the course did not start", r.car);
    }
    if (r.falls > 0) {
        return fmt::format("car {} fell at {:.0f} m", r.car, r.endDistance);
    }
    if (r.stalled) {
        return fmt::format("car {} slowed below {:.0f} m/s for {:.0f} s at {:.0f} m", r.car, kStallSpeed, kStallSeconds,
                           r.endDistance);
    }
    if (!r.finished) {
        return fmt::format("car {} ran out of time at {:.0f} m", r.car, r.endDistance);
    }
    if (r.checkpoints < r.checkpointsTotal) {
        std::vector<float> at;
        for (const game::ItemDesc& item : course.items) {
            // Checkpoints placed absolutely have no distance along the path, so they cannot be
            // sorted with the others.
            if (item.kind == "checkpoint" && !item.place.absolute) {
                at.push_back(item.place.at);
            }
        }
        std::sort(at.begin(), at.end());
        // The number passed is also the index of the next one in path order. With 2 of 4 passed,
        // index 2 is the third, reported as checkpoint 3 of 4. The min keeps the index inside the
        // list.
        const std::size_t missed = std::min(static_cast<std::size_t>(r.checkpoints), at.empty() ? 0 : at.size() - 1);
        piece = at.empty() ? -1 : pieceAt(path, at[missed]);
        return fmt::format("car {} missed checkpoint {} of {}", r.car, missed + 1, r.checkpointsTotal);
    }
    if (!r.won(kWinMargin)) {
        piece = -1;
        return fmt::format("car {} used {:.1f} s of {:.0f}: less than {:.0f} % to spare", r.car, r.timeUsed, r.timeLimit,
                           kWinMargin * 100.0f);
    }
    return {};
}

std::string runLine(const LevelRun& r) {
    return fmt::format("car {:2}: {} {:.2f} s on the clock of {:.0f}, run {:.2f} s, {}/{} checkpoints, {} falls{}",
                       r.car, r.finished ? "finished" : "not finished", r.timeUsed, r.timeLimit, r.runTime,
                       r.checkpoints, r.checkpointsTotal, r.falls, r.stalled ? ", stalled" : "");
}

}  // namespace

bool startCustomCourseRun(engine::Engine& engine, const std::filesystem::path& course, int car, LevelRun& run) {
    game::editor::CustomCourse read = game::editor::readCustomCourse(course);
    if (!read.ok()) {
        run.fileError = read.error;
        return false;
    }
    // Cleared in this copy only, so that customTimeLimit works out a limit without the file's own.
    read.course->timeLimit = 0.0f;
    const float firstDrive = game::customTimeLimit(*read.course);
    std::string error;
    if (!game::startCustomCourse(engine, course, car, error)) {
        run.fileError = error;
        return false;
    }
    // The course was started from its path, not from the changed copy, so the limit has to be put
    // into the slot afterwards.
    engine.system<game::CustomCourseSlot>().timeLimit = firstDrive;
    run.timeLimit = firstDrive;
    return true;
}

ProofOutcome proveCourse(const std::filesystem::path& file, game::editor::ProofControl& control) {
    ProofOutcome out;
    const game::editor::CustomCourse read = game::editor::readCustomCourse(file);
    if (!read.ok()) {
        out.reason = read.error;
        return out;
    }
    const game::CoursePath path(*read.course);
    std::vector<LevelRun> runs;
    for (std::size_t k = 0; k < kValidatedCars.size(); ++k) {
        // Looked at only between cars: a run already under way is played to its end.
        if (control.cancelled.load()) {
            out.reason = "cancelled";
            return out;
        }
        // The child process turns a crash into a signal number in the result, so this process
        // survives to report it. The lambda ignores the level it is handed, as the course comes
        // from the file.
        runs.push_back(runInChild(0, kValidatedCars[k], [&file](int, int car) { return driveInFreshEngine(0, car, file); }));
        control.progress = static_cast<float>(k + 1) / static_cast<float>(kValidatedCars.size());
        // Added before the run is judged, so the report also shows the car that failed.
        out.report += runLine(runs.back()) + "\n";
        int piece = -1;
        const std::string failure = failureOf(runs.back(), *read.course, path, piece);
        if (!failure.empty()) {
            out.reason = failure;
            out.piece = piece;
            return out;
        }
        out.runTimes.push_back(static_cast<float>(runs.back().runTime));
    }
    // The fastest by run time and the slowest by time used may be different cars.
    const auto fastest = std::min_element(runs.begin(), runs.end(), [](const LevelRun& a, const LevelRun& b) {
        return a.runTime < b.runTime;
    });
    const auto slowest = std::max_element(runs.begin(), runs.end(), [](const LevelRun& a, const LevelRun& b) {
        return a.timeUsed < b.timeUsed;
    });
    // Rounds up to a multiple of 5: a slowest run of 50 s gives 69, which becomes 70.
    out.timeLimit = 5.0f * std::ceil(slowest->timeUsed * kLimitPerSlowestRun / 5.0f);
    // Needs the limit just computed, so it must follow it.
    out.medals = game::trial::medalsFromAuthor(fastest->runTime, out.timeLimit);
    out.won = true;
    return out;
}

int runCourseValidation(std::ostream& out, const std::filesystem::path& file) {
    // Read here as well because proveCourse reports a refused file as merely not won; this check
    // gives it an exit code of its own.
    const game::editor::CustomCourse read = game::editor::readCustomCourse(file);
    if (!read.ok()) {
        out << "course " << file.string() << " is refused:\n" << read.error << "\n";
        return 2;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    // Nothing else holds this control, so the proof ends only by success or failure.
    game::editor::ProofControl control;
    const ProofOutcome proof = proveCourse(file, control);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out << fmt::format("course \"{}\" ({})\n", read.name, file.string()) << proof.report;
    if (!proof.won) {
        // A piece of 0 is a real place; only a negative one leaves the prefix out.
        out << fmt::format("not won: {}{}  [{:.1f} s wall]\n", proof.piece >= 0 ? fmt::format("piece {}: ", proof.piece) : "",
                           proof.reason, wall);
        return 1;
    }
    const game::MedalTimes& m = proof.medals;
    // Doubled braces print as single ones in fmt, so the medals come out in JSON form.
    out << fmt::format("won: \"timeLimit\": {:.0f}, \"medals\": {{\"author\": {:.2f}, \"gold\": {:.2f}, \"silver\": {:.2f}, "
                       "\"bronze\": {:.2f}}}  [{:.1f} s wall]\n",
                       proof.timeLimit, m.author, m.gold, m.silver, m.bronze, wall);
    return 0;
}

}  // namespace app
