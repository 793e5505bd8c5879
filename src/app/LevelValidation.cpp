#include "app/LevelValidation.h"

#include "app/CourseValidation.h"
#include "app/RunProgress.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SideBySide.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/Collider.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Autopilot.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/level/PlayerScript.h"
#include "game/level/TimerSeconds.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/course/CourseTrack.h"
#include "game/scenes/Courses.h"
#include "game/scenes/GameSetup.h"
#include "game/trial/Medals.h"
#include "game/trial/TrialRun.h"
#include "vehicle/CarController.h"

#include <fmt/format.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

namespace app {
namespace {

// Headless runs step one physics step per frame: nothing is computed twice or skipped.
constexpr double kValidationFps = 50.0;
// Seconds of game time a run may go on past its time limit before it is called off (the
// countdown, and a clock slowed by slow-motion moments, lie outside the limit).
constexpr double kOverrun = 30.0;
// The intro must run past the moment the skip button appears (6 s after the scene starts) and the
// 1.5 s from its end signal to the countdown.
constexpr float kShortestIntro = 7.5f;

// Rides on the player's car and notes what it touches, once per object.
class RunWatcher : public engine::Component {
public:
    LevelRun* run = nullptr;
    std::ostream* trace = nullptr;
    bool finished = false;
    double finishedAt = 0.0;  // s of game time when the car touched the finish
    float finishTimeLeft = 0.0f;

    void onTriggerEnter(engine::Collider& other) override { touched(other.object()); }
    void onCollisionEnter(const engine::Collision& c) override {
        if (c.object().compareTag("fail")) {
            touched(c.object());
        }
    }

private:
    void touched(engine::Object& o) {
        if (!seen_.insert(&o).second) {
            return;
        }
        const std::string& tag = o.tag();
        if (tag == "coin") {
            ++run->coins;
            say(fmt::format("coin {} of {} ({})", run->coins, run->coinsTotal, o.name()));
        } else if (tag == "checkpoint") {
            ++run->checkpoints;
            say(fmt::format("checkpoint {} of {} ({})", run->checkpoints, run->checkpointsTotal, o.name()));
        } else if (tag == "Finish" && !finished) {
            finished = true;
            finishedAt = time().time();
            finishTimeLeft = game::TimerSeconds::timeRemaining;
            say(fmt::format("finish, {:.2f} s left on the clock", finishTimeLeft));
        } else if (tag == "noz") {
            say(fmt::format("nitro pick-up ({})", o.name()));
        } else if (tag == "fail") {
            ++run->falls;
            say(fmt::format("fell: touched {}", o.path()));
        }
    }
    void say(const std::string& what) {
        if (trace != nullptr) {
            *trace << fmt::format("  [{:7.2f} s] {}\n", time().time(), what);
        }
    }

    std::set<const engine::Object*> seen_;
};

bool shown(const engine::Object* o) { return o != nullptr && o->activeInHierarchy(); }

}  // namespace

bool LevelRun::won(float margin) const {
    return fileOk && started && finished && falls == 0 && timeUsed <= (1.0f - margin) * timeLimit;
}

namespace {

// The gameplay scene as a run needs it: the scene, its controller and its course.
struct LoadedLevel {
    engine::Scene* scene = nullptr;
    game::GamePlay* play = nullptr;
    game::CourseTrack* track = nullptr;
    long startFrame = 0;  // the frame count when the level was started
};

// Checks the level file, starts the level and runs frames until the gameplay controller is up;
// nothing when the file is refused or the scene does not come up whole.
std::optional<LoadedLevel> loadLevel(engine::Host& host, int level, int car, LevelRun& run,
                                     const std::filesystem::path& course) {
    engine::Engine& engine = host.engine();
    const int loadsBefore = engine.scenes().loadsDone();
    if (!course.empty()) {
        run.fileOk = startCustomCourseRun(engine, course, car, run);
        if (!run.fileOk) {
            return std::nullopt;
        }
    } else {
        const game::CourseCheck check = game::validateCourseFile(game::courseFile(level));
        run.fileOk = check.ok;
        run.fileError = check.error;
        const auto& levels = game::levelSettings();
        if (level >= 1 && static_cast<std::size_t>(level) <= levels.leveltime.size()) {
            run.timeLimit = levels.leveltime[static_cast<std::size_t>(level - 1)];
        }
        if (!run.fileOk || !game::startLevelDirectly(engine, level, car)) {
            return std::nullopt;
        }
    }
    LoadedLevel loaded;
    loaded.startFrame = engine.time().frameCount();
    // The scene change happens at the end of a frame; the controller sets itself up in the next.
    for (int i = 0; i < 4 && (engine.scenes().loadsDone() == loadsBefore || game::GamePlay::Instance == nullptr); ++i) {
        host.runFrame();
    }
    if (engine.scenes().loadsDone() == loadsBefore) {
        engine::Log::error("validate", "level {}: the gameplay scene did not load", level);
        return std::nullopt;
    }
    loaded.scene = engine.activeScene();
    loaded.play = game::GamePlay::Instance;
    loaded.track = loaded.scene != nullptr ? loaded.scene->findComponent<game::CourseTrack>() : nullptr;
    if (loaded.scene == nullptr || loaded.play == nullptr || loaded.track == nullptr) {
        engine::Log::error("validate", "level {}: the gameplay scene did not come up with its course", level);
        return std::nullopt;
    }
    return loaded;
}

// Counts what the course holds and, when tracing, says it.
void surveyCourse(const LoadedLevel& loaded, LevelRun& run, std::ostream* trace) {
    run.coinsTotal = static_cast<int>(loaded.scene->findAllWithTag("coin").size());
    run.checkpointsTotal = static_cast<int>(loaded.scene->findAllWithTag("checkpoint").size());
    run.viewsTotal = static_cast<int>(loaded.scene->findAllWithTag("camView").size());
    if (trace != nullptr) {
        const game::CourseTrack& track = *loaded.track;
        *trace << fmt::format("Level {} \"{}\": {:.0f} m to the finish, {:.0f} s on the clock, {} coins, {} checkpoints, "
                              "{} camera views\n",
                              run.level, track.course().title, track.finishDistance() - track.startDistance(),
                              run.timeLimit, run.coinsTotal, run.checkpointsTotal, run.viewsTotal);
    }
}

// Lets the intro fly over until the countdown starts (or a little past its length).
void playIntro(engine::Host& host, const LoadedLevel& loaded, LevelRun& run, std::ostream* trace) {
    const float introDuration = loaded.track->course().intro.duration;
    const double introStart = host.engine().time().time();
    if (trace != nullptr) {
        *trace << fmt::format("  intro fly-over ({:.0f} s)\n", introDuration);
    }
    const long cap = static_cast<long>((introDuration + 5.0) / host.frameTime());
    for (long i = 0; i < cap && !loaded.play->countdownStarted(); ++i) {
        host.runFrame();
    }
    run.introSeconds = static_cast<float>(host.engine().time().time() - introStart);
}

// What the drive has seen so far, frame by frame.
struct DriveProgress {
    int countShown = -1;  // the countdown number last shown (0 is "3"), -1 before
    int lastView = 0;     // the camera-view counter last seen
    bool clockStarted = false;
};

// Notes (and, when tracing, says) a countdown number or camera view that has just come up.
void followFrame(const game::GamePlay& play, double now, DriveProgress& progress, std::ostream* trace) {
    if (trace != nullptr) {
        for (int k = 0; k < 4; ++k) {
            if (shown(play.Counting[static_cast<std::size_t>(k)]) && k != progress.countShown) {
                progress.countShown = k;
                static const char* const kWords[] = {"3", "2", "1", "GO!"};
                *trace << fmt::format("  [{:7.2f} s] countdown {}\n", now, kWords[k]);
            }
        }
    }
    if (game::PlayerScript::camView != progress.lastView) {
        progress.lastView = game::PlayerScript::camView;
        if (trace != nullptr) {
            *trace << fmt::format("  [{:7.2f} s] camera view {}\n", now, progress.lastView);
        }
    }
    progress.clockStarted = progress.clockStarted || game::TimerSeconds::timerIsRunning;
}

// The car touches the finish's volume before its center passes the line the run time is taken at;
// a car that stops short of the line (it never has) is given up on after this, s.
constexpr double kFinishLineWait = 3.0;

bool runTimed(const RunWatcher& watcher, double now) {
    const game::trial::TrialRun* trial = game::trial::TrialRun::Instance;
    return trial == nullptr || trial->finished() || now - watcher.finishedAt > kFinishLineWait;
}

// The run ends at the finish line (or the reward panel), a fall, the fail panel, or the end of the clock.
bool driveOver(const game::GamePlay& play, const RunWatcher& watcher, const LevelRun& run,
               const RunSettings& settings, const DriveProgress& progress, double now) {
    if (watcher.finished && !settings.waitForReward && runTimed(watcher, now)) {
        return true;
    }
    if (settings.waitForReward && shown(play.levelCompletePanel)) {
        return true;
    }
    if (run.falls > 0 || shown(play.levelFailPanel)) {
        return true;
    }
    return progress.clockStarted && !game::TimerSeconds::timerIsRunning && !watcher.finished;  // time is up
}

// Runs frames from the countdown until the run is over or has gone on too long; the last view seen.
int driveUntilOver(engine::Host& host, const game::GamePlay& play, const RunWatcher& watcher, const LevelRun& run,
                   const RunSettings& settings, int firstView, const RunProgress* stallWatch) {
    DriveProgress progress;
    progress.lastView = firstView;
    const long cap = static_cast<long>((run.timeLimit + 8.5 + kOverrun) / host.frameTime());
    for (long i = 0; i < cap; ++i) {
        if (!host.runFrame()) {
            break;
        }
        const double now = host.engine().time().time();
        followFrame(play, now, progress, settings.trace);
        if (driveOver(play, watcher, run, settings, progress, now) || (stallWatch != nullptr && stallWatch->stalled)) {
            break;
        }
    }
    return progress.lastView;
}

}  // namespace

LevelRun driveLevel(engine::Host& host, int level, const RunSettings& settings) {
    engine::Engine& engine = host.engine();
    LevelRun run;
    run.level = level;
    run.car = settings.car;
    const std::optional<LoadedLevel> loaded = loadLevel(host, level, settings.car, run, settings.course);
    if (!loaded) {
        return run;
    }
    std::ostream* trace = settings.trace;
    engine::Scene& scene = *loaded->scene;
    game::GamePlay* play = loaded->play;
    surveyCourse(*loaded, run, trace);
    const float introDuration = loaded->track->course().intro.duration;
    if (settings.playIntro) {
        playIntro(host, *loaded, run, trace);
    }
    if (!play->countdownStarted()) {
        play->skip();
    }
    vehicle::CarController* car = vehicle::CarController::findPlayer(scene);
    if (car == nullptr) {
        engine::Log::error("validate", "level {}: no player car after the countdown started", level);
        return run;
    }
    RunWatcher& watcher = car->object().add<RunWatcher>();
    watcher.run = &run;
    watcher.trace = trace;
    RunProgress& along = car->object().add<RunProgress>();
    along.track = loaded->track;
    along.car = car;
    game::Autopilot::engage(scene);
    run.started = true;

    // The car's script sets the counter to the level's first view number when it starts.
    const auto& levels = game::levelSettings();
    const int firstView = level >= 1 && static_cast<std::size_t>(level) <= levels.AssignCamviews.size()
                              ? levels.AssignCamviews[static_cast<std::size_t>(level - 1)]
                              : 0;
    const int lastView =
        driveUntilOver(host, *play, watcher, run, settings, firstView, settings.course.empty() ? nullptr : &along);
    run.endDistance = along.distance;
    run.stalled = along.stalled && !watcher.finished;
    run.views = lastView - firstView;
    run.finished = watcher.finished && run.falls == 0;
    run.timeUsed = run.timeLimit - (watcher.finished ? watcher.finishTimeLeft : game::TimerSeconds::timeRemaining);
    run.frames = engine.time().frameCount() - loaded->startFrame;
    run.gameSeconds = static_cast<double>(run.frames) * host.frameTime();
    if (const game::trial::TrialRun* trial = game::trial::TrialRun::Instance; trial != nullptr && trial->finished()) {
        run.runTime = *trial->clock().finishTime();
    }
    if (const game::CourseDesc& course = loaded->track->course(); course.hasMedals) {
        run.hasMedals = true;
        const game::MedalTimes& m = course.medals;
        run.medals[0] = m.author;
        run.medals[1] = m.gold;
        run.medals[2] = m.silver;
        run.medals[3] = m.bronze;
    }
    if (trace != nullptr && settings.waitForReward && shown(play->levelCompletePanel)) {
        *trace << fmt::format("  [{:7.2f} s] level complete: reward {} coins, balance {}\n", engine.time().time(),
                              game::GamePlay::kLevelReward, game::ProfileStore::readInt(game::ProfileKeys::kCoins));
    }
    game::Autopilot::disengage(scene);
    if (run.introSeconds == 0.0f && introDuration < kShortestIntro) {
        run.fileOk = false;
        run.fileError = fmt::format("the intro lasts {:.1f} s; the skip button would show during the countdown",
                                    introDuration);
    }
    return run;
}

// A level's run in a process of its own: the game keeps its run state in class-wide values, so
// levels cannot share a process at the same time, but separate processes can drive them side by side.
LevelRun driveInFreshEngine(int level, int car, const std::filesystem::path& course) {
    // The runs pay coins and rewards; they go to a profile in memory, never the player's.
    engine::KeyValueStore memory{std::filesystem::path{}};
    engine::KeyValueStore::setCurrent(&memory);
    LevelRun r;
    {
        engine::Engine engine;
        game::installGame(engine);
        engine::HeadlessHost host(engine, kValidationFps);
        RunSettings settings;
        settings.car = car;
        settings.course = course;
        r = driveLevel(host, level, settings);
    }  // the engine and its scenes end while the memory profile is still in place
    engine::KeyValueStore::setCurrent(nullptr);
    return r;
}

namespace {

std::string encode(const LevelRun& r) {
    std::string error = r.fileError;
    std::replace(error.begin(), error.end(), '\n', '\x1f');
    return fmt::format("{} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}\n{}", r.level, r.car,
                       int(r.fileOk), int(r.started), int(r.finished), r.timeLimit, r.timeUsed, r.introSeconds, r.coins,
                       r.coinsTotal, r.checkpoints, r.checkpointsTotal, r.views, r.viewsTotal, r.falls, r.frames,
                       r.gameSeconds, r.runTime, int(r.hasMedals), r.medals[0], r.medals[1], r.medals[2], r.medals[3],
                       r.endDistance, int(r.stalled), error);
}

bool decode(const std::string& text, LevelRun& r) {
    std::istringstream in(text);
    int fileOk = 0, started = 0, finished = 0, hasMedals = 0, stalled = 0;
    in >> r.level >> r.car >> fileOk >> started >> finished >> r.timeLimit >> r.timeUsed >> r.introSeconds >> r.coins >>
        r.coinsTotal >> r.checkpoints >> r.checkpointsTotal >> r.views >> r.viewsTotal >> r.falls >> r.frames >>
        r.gameSeconds >> r.runTime >> hasMedals >> r.medals[0] >> r.medals[1] >> r.medals[2] >> r.medals[3] >>
        r.endDistance >> stalled;
    r.stalled = stalled != 0;
    r.hasMedals = hasMedals != 0;
    if (!in) {
        return false;
    }
    r.fileOk = fileOk != 0;
    r.started = started != 0;
    r.finished = finished != 0;
    in.ignore(1);
    std::getline(in, r.fileError, '\0');
    std::replace(r.fileError.begin(), r.fileError.end(), '\x1f', '\n');
    return true;
}

// "crashed (signal 11 SIGSEGV)".
std::string crashText(int signal) {
    const char* abbrev = sigabbrev_np(signal);
    return fmt::format("crashed (signal {} {})", signal, abbrev != nullptr ? fmt::format("SIG{}", abbrev) : "unknown");
}

struct Child {
    int level = 0;
    int car = 1;
    pid_t pid = -1;
    int fd = -1;
    std::chrono::steady_clock::time_point started;
};

// Starts a process that runs `drive` for `level`; pid -1 when the system refuses one.
Child spawn(int level, int car, const ChildDrive& drive) {
    Child c;
    c.level = level;
    c.car = car;
    int fds[2];
    if (pipe(fds) != 0) {
        return c;
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return c;
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string text = encode(drive(level, car));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    c.pid = pid;
    c.fd = fds[0];
    c.started = std::chrono::steady_clock::now();
    return c;
}

// A run in its own process, for the job at `job`.
struct Running {
    std::size_t job = 0;
    Child child;
};

// The index of a run whose process has written its report (or ended): waits for one.
std::size_t firstToReport(const std::vector<Running>& all) {
    std::vector<pollfd> fds;
    for (const Running& r : all) {
        fds.push_back({r.child.fd, POLLIN, 0});
    }
    while (poll(fds.data(), fds.size(), -1) < 0 && errno == EINTR) {
    }
    for (std::size_t k = 0; k < fds.size(); ++k) {
        if (fds[k].revents != 0) {
            return k;
        }
    }
    return 0;
}

LevelRun collect(Child& c) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(c.fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(c.fd);
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    LevelRun r;
    if (!decode(text, r)) {
        r = LevelRun{};
        r.level = c.level;
        r.car = c.car;
        r.fileOk = true;
        if (WIFSIGNALED(status)) {
            // A crash, not a level that never started: the report says which signal ended it.
            r.crashSignal = WTERMSIG(status);
            engine::Log::error("validate", "level {}, car {}: {}", c.level, c.car, crashText(r.crashSignal));
        } else {
            engine::Log::error("validate", "level {}, car {}: its run ended without a report (exit status {})",
                               c.level, c.car, WIFEXITED(status) ? WEXITSTATUS(status) : status);
        }
    }
    return r;
}

void printRun(std::ostream& out, const LevelRun& r, double wall) {
    if (r.crashSignal != 0) {
        out << fmt::format("level {:2}, car {:2}: {}  [{:.2f} s wall]  <- not won\n", r.level, r.car,
                           crashText(r.crashSignal), wall);
        return;
    }
    if (!r.fileOk) {
        out << fmt::format("level {:2}, car {:2}: FORMAT ERROR\n", r.level, r.car);
        std::istringstream lines(r.fileError);
        for (std::string line; std::getline(lines, line);) {
            out << "    " << line << '\n';
        }
        return;
    }
    const bool ok = r.won(kWinMargin);
    out << fmt::format(
        "level {:2}, car {:2}: {:<12} time {:6.2f} s of {:3.0f} s ({:4.1f} % spare), coins {:3}/{:<3}, checkpoints {}/{}, "
        "camera views {}/{}, falls {}, run {:.2f} s  [{:.2f} s wall]{}\n",
        r.level, r.car, r.finished ? "finished" : "NOT FINISHED", r.timeUsed, r.timeLimit,
        r.timeLimit > 0.0f ? 100.0f * (1.0f - r.timeUsed / r.timeLimit) : 0.0f, r.coins, r.coinsTotal, r.checkpoints,
        r.checkpointsTotal, r.views, r.viewsTotal, r.falls, r.runTime, wall,
        ok ? "" : (r.started ? (r.finished ? "  <- too little time to spare" : "  <- not won") : "  <- did not start"));
}

// The level's medals against its best run (the fastest car's): the author time within
// kAuthorTolerance of it, every medal inside the limit. Without medal times, the times that run
// gives by the medal rules, to copy into the file.
bool checkMedals(std::ostream& out, int level, const std::vector<const LevelRun*>& runs) {
    const LevelRun* best = nullptr;
    for (const LevelRun* r : runs) {
        if (r->finished && r->runTime > 0.0 && (best == nullptr || r->runTime < best->runTime)) {
            best = r;
        }
    }
    if (best == nullptr) {
        out << fmt::format("level {:2} medals: no finished run to measure them against\n", level);
        return false;
    }
    if (!best->hasMedals) {
        const game::MedalTimes m = game::trial::medalsFromAuthor(best->runTime, best->timeLimit);
        out << fmt::format("level {:2} medals: none in the file; car {} drove {:.2f} s: "
                           "\"medals\": {{\"author\": {:.2f}, \"gold\": {:.2f}, \"silver\": {:.2f}, \"bronze\": {:.2f}}}\n",
                           level, best->car, best->runTime, m.author, m.gold, m.silver, m.bronze);
        return true;
    }
    const double author = best->medals[0];
    const double off = author > 0.0 ? (best->runTime - author) / author : 1.0;
    const bool authorOk = std::abs(off) <= kAuthorTolerance;
    bool limitOk = true;
    for (float t : best->medals) {
        limitOk = limitOk && t <= best->timeLimit;
    }
    out << fmt::format("level {:2} medals: author {:.2f} gold {:.2f} silver {:.2f} bronze {:.2f} of {:.0f} s; car {} "
                       "drove {:.2f} s ({:+.1f} %){}{}\n",
                       level, author, best->medals[1], best->medals[2], best->medals[3], best->timeLimit, best->car,
                       best->runTime, off * 100.0, authorOk ? "" : "  <- author time not reached within 2 %",
                       limitOk ? "" : "  <- a medal beyond the time limit");
    return authorOk && limitOk;
}

}  // namespace

int validationWorkers() {
    // The machine's core count overcommits a process pinned to a few of them: each extra worker
    // only takes turns with the others and adds its start-up and memory.
    return static_cast<int>(std::clamp(engine::usableCpus(), 1u, 16u));
}

LevelRun runInChild(int level, int car, const ChildDrive& drive) {
    Child c = spawn(level, car, drive);
    if (c.pid < 0) {
        return drive(level, car);
    }
    return collect(c);
}

std::string runReport(const LevelRun& run, double wall) {
    std::ostringstream out;
    printRun(out, run, wall);
    return out.str();
}

int runLevelValidation(std::ostream& out, const std::vector<int>& cars) {
    const int levelCount = static_cast<int>(game::levelSettings().Levels.size());
    struct Job {
        int level = 0;
        int car = 1;
    };
    std::vector<Job> jobs;
    // Level by level, so the slow last levels do not all start at the end and leave cores idle.
    for (int level = levelCount; level >= 1; --level) {
        for (int car : cars) {
            jobs.push_back({level, car});
        }
    }
    const int jobCount = static_cast<int>(jobs.size());
    const int workers = validationWorkers();
    std::string carList;
    for (int car : cars) {
        carList += (carList.empty() ? "" : ", ") + std::to_string(car);
    }
    out << fmt::format("Validating {} levels: the autopilot drives car{} {} from the countdown to the finish, {} runs, "
                       "{} at a time; a level is won with {:.0f} % of its time to spare.\n",
                       levelCount, cars.size() == 1 ? "" : "s", carList, jobCount, std::min(workers, jobCount),
                       kWinMargin * 100.0f);
    out.flush();
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<LevelRun> runs(jobs.size());
    std::vector<double> walls(runs.size(), 0.0);
    std::vector<Running> running;
    std::size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < workers) {
            const Job& job = jobs[next];
            Child c = spawn(job.level, job.car, [](int l, int c) { return driveInFreshEngine(l, c); });
            if (c.pid < 0) {
                // No process to spare: drive this one here, after the others.
                const auto t0 = std::chrono::steady_clock::now();
                runs[next] = driveInFreshEngine(job.level, job.car);
                walls[next] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            } else {
                running.push_back({next, c});
            }
            ++next;
        }
        if (!running.empty()) {
            // The first run to report, not the oldest: a long level must not hold up the short
            // ones queued behind it while their workers stand idle.
            const auto done = running.begin() + static_cast<std::ptrdiff_t>(firstToReport(running));
            Running r = *done;
            running.erase(done);
            runs[r.job] = collect(r.child);
            walls[r.job] = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.child.started).count();
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::vector<std::size_t> order(runs.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(jobs[a].level, jobs[a].car) < std::pair(jobs[b].level, jobs[b].car);
    });
    int runsWon = 0;
    int levelsWon = 0;
    double represented = 0.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t k = order[i];
        printRun(out, runs[k], walls[k]);
        runsWon += runs[k].won(kWinMargin);
        represented += runs[k].gameSeconds;
    }
    for (int level = 1; level <= levelCount; ++level) {
        bool all = !cars.empty();
        for (std::size_t k = 0; k < runs.size(); ++k) {
            all = all && (jobs[k].level != level || runs[k].won(kWinMargin));
        }
        levelsWon += all;
    }
    bool medalsHold = true;
    for (int level = 1; level <= levelCount; ++level) {
        std::vector<const LevelRun*> ofLevel;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            if (jobs[k].level == level) {
                ofLevel.push_back(&runs[k]);
            }
        }
        medalsHold = checkMedals(out, level, ofLevel) && medalsHold;
    }
    out << fmt::format("{} of {} levels won with every car ({} of {} runs). Drove {:.1f} s of game time in {:.2f} s "
                       "wall time: {:.0f} times real time.\n",
                       levelsWon, levelCount, runsWon, jobCount, represented, wall,
                       wall > 0.0 ? represented / wall : 0.0);
    return levelsWon == levelCount && runsWon == jobCount && medalsHold ? 0 : 1;
}

}  // namespace app
