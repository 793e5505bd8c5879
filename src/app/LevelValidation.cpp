#include "app/LevelValidation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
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
#include "game/scenes/CourseTrack.h"
#include "game/scenes/Courses.h"
#include "game/scenes/GameSetup.h"
#include "vehicle/CarController.h"

#include <fmt/format.h>

#include <chrono>
#include <ostream>
#include <set>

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

LevelRun driveLevel(engine::Host& host, int level, const RunSettings& settings) {
    engine::Engine& engine = host.engine();
    LevelRun run;
    run.level = level;
    run.car = settings.car;
    const game::CourseCheck check = game::validateCourseFile(game::courseFile(level));
    run.fileOk = check.ok;
    run.fileError = check.error;
    const auto& levels = game::levelSettings();
    if (level >= 1 && static_cast<std::size_t>(level) <= levels.leveltime.size()) {
        run.timeLimit = levels.leveltime[static_cast<std::size_t>(level - 1)];
    }
    const int loadsBefore = engine.scenes().loadsDone();
    if (!run.fileOk || !game::startLevelDirectly(engine, level, settings.car)) {
        return run;
    }
    std::ostream* trace = settings.trace;
    const long start = engine.time().frameCount();
    auto frame = [&] { return host.runFrame(); };
    // The scene change happens at the end of a frame; the controller sets itself up in the next.
    for (int i = 0; i < 4 && (engine.scenes().loadsDone() == loadsBefore || game::GamePlay::Instance == nullptr); ++i) {
        frame();
    }
    if (engine.scenes().loadsDone() == loadsBefore) {
        engine::Log::error("validate", "level {}: the gameplay scene did not load", level);
        return run;
    }
    engine::Scene* scene = engine.activeScene();
    game::GamePlay* play = game::GamePlay::Instance;
    game::CourseTrack* track = scene != nullptr ? scene->findComponent<game::CourseTrack>() : nullptr;
    if (scene == nullptr || play == nullptr || track == nullptr) {
        engine::Log::error("validate", "level {}: the gameplay scene did not come up with its course", level);
        return run;
    }
    run.coinsTotal = static_cast<int>(scene->findAllWithTag("coin").size());
    run.checkpointsTotal = static_cast<int>(scene->findAllWithTag("checkpoint").size());
    run.viewsTotal = static_cast<int>(scene->findAllWithTag("camView").size());
    const float introDuration = track->course().intro.duration;
    if (trace != nullptr) {
        *trace << fmt::format("Level {} \"{}\": {:.0f} m to the finish, {:.0f} s on the clock, {} coins, {} checkpoints, "
                              "{} camera views\n",
                              level, track->course().title, track->finishDistance() - track->startDistance(),
                              run.timeLimit, run.coinsTotal, run.checkpointsTotal, run.viewsTotal);
    }

    const double introStart = engine.time().time();
    if (settings.playIntro) {
        if (trace != nullptr) {
            *trace << fmt::format("  intro fly-over ({:.0f} s)\n", introDuration);
        }
        const long cap = static_cast<long>((introDuration + 5.0) / host.frameTime());
        for (long i = 0; i < cap && !play->countdownStarted(); ++i) {
            frame();
        }
        run.introSeconds = static_cast<float>(engine.time().time() - introStart);
    }
    if (!play->countdownStarted()) {
        play->skip();
    }
    vehicle::CarController* car = vehicle::CarController::findPlayer(*scene);
    if (car == nullptr) {
        engine::Log::error("validate", "level {}: no player car after the countdown started", level);
        return run;
    }
    RunWatcher& watcher = car->object().add<RunWatcher>();
    watcher.run = &run;
    watcher.trace = trace;
    game::Autopilot::engage(*scene);
    run.started = true;

    int countShown = -1;
    int lastView = game::PlayerScript::camView;
    const int firstView = lastView;
    bool clockStarted = false;
    const long cap = static_cast<long>((run.timeLimit + 8.5 + kOverrun) / host.frameTime());
    for (long i = 0; i < cap; ++i) {
        if (!frame()) {
            break;
        }
        if (trace != nullptr) {
            for (int k = 0; k < 4; ++k) {
                if (shown(play->Counting[static_cast<std::size_t>(k)]) && k != countShown) {
                    countShown = k;
                    static const char* const kWords[] = {"3", "2", "1", "GO!"};
                    *trace << fmt::format("  [{:7.2f} s] countdown {}\n", engine.time().time(), kWords[k]);
                }
            }
        }
        if (game::PlayerScript::camView != lastView) {
            lastView = game::PlayerScript::camView;
            if (trace != nullptr) {
                *trace << fmt::format("  [{:7.2f} s] camera view {}\n", engine.time().time(), lastView);
            }
        }
        clockStarted = clockStarted || game::TimerSeconds::timerIsRunning;
        if (watcher.finished && !settings.waitForReward) {
            break;
        }
        if (settings.waitForReward && shown(play->levelCompletePanel)) {
            break;
        }
        if (run.falls > 0 || shown(play->levelFailPanel)) {
            break;
        }
        if (clockStarted && !game::TimerSeconds::timerIsRunning && !watcher.finished) {
            break;  // time is up
        }
    }
    run.views = lastView - firstView;
    run.finished = watcher.finished && run.falls == 0;
    run.timeUsed = run.timeLimit - (watcher.finished ? watcher.finishTimeLeft : game::TimerSeconds::timeRemaining);
    run.frames = engine.time().frameCount() - start;
    run.gameSeconds = static_cast<double>(run.frames) * host.frameTime();
    if (trace != nullptr && settings.waitForReward && shown(play->levelCompletePanel)) {
        *trace << fmt::format("  [{:7.2f} s] level complete: reward {} coins, balance {}\n", engine.time().time(),
                              game::GamePlay::kLevelReward, game::ProfileStore::readInt(game::ProfileKeys::kCoins));
    }
    game::Autopilot::disengage(*scene);
    if (run.introSeconds == 0.0f && introDuration < kShortestIntro) {
        run.fileOk = false;
        run.fileError = fmt::format("the intro lasts {:.1f} s; the skip button would show during the countdown",
                                    introDuration);
    }
    return run;
}

int runLevelValidation(std::ostream& out) {
    // The runs pay coins and rewards; they go to a profile in memory, never the player's.
    engine::KeyValueStore* previous = engine::KeyValueStore::hasCurrent() ? &engine::KeyValueStore::current() : nullptr;
    engine::KeyValueStore memory{std::filesystem::path{}};
    engine::KeyValueStore::setCurrent(&memory);
    int won = 0;
    int levelCount = 0;
    {
    engine::Engine engine;
    game::installGame(engine);
    engine::HeadlessHost host(engine, kValidationFps);

    const auto wallStart = std::chrono::steady_clock::now();
    double represented = 0.0;
    levelCount = static_cast<int>(game::levelSettings().Levels.size());
    out << fmt::format("Validating {} levels: the autopilot drives car 1 from the countdown to the finish; a level is "
                       "won with {:.0f} % of its time to spare.\n",
                       levelCount, kWinMargin * 100.0f);
    for (int level = 1; level <= levelCount; ++level) {
        const auto t0 = std::chrono::steady_clock::now();
        const LevelRun r = driveLevel(host, level, RunSettings{});
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        represented += r.gameSeconds;
        const bool ok = r.won(kWinMargin);
        won += ok;
        if (!r.fileOk) {
            out << fmt::format("level {:2}: FORMAT ERROR\n", level);
            for (std::size_t a = 0, b; a < r.fileError.size(); a = b + 1) {
                b = r.fileError.find('\n', a);
                if (b == std::string::npos) {
                    b = r.fileError.size();
                }
                out << "    " << r.fileError.substr(a, b - a) << '\n';
            }
            continue;
        }
        out << fmt::format(
            "level {:2}: {:<12} time {:6.2f} s of {:3.0f} s ({:4.1f} % spare), coins {:3}/{:<3}, checkpoints {}/{}, "
            "camera views {}/{}, falls {}  [{:.2f} s wall]{}\n",
            level, r.finished ? "finished" : "NOT FINISHED", r.timeUsed, r.timeLimit,
            r.timeLimit > 0.0f ? 100.0f * (1.0f - r.timeUsed / r.timeLimit) : 0.0f, r.coins, r.coinsTotal,
            r.checkpoints, r.checkpointsTotal, r.views, r.viewsTotal, r.falls, wall,
            ok ? "" : (r.finished ? "  <- too little time to spare" : "  <- not won"));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out << fmt::format("{} of {} levels won. Drove {:.1f} s of game time in {:.2f} s wall time: {:.0f} times real time.\n",
                       won, levelCount, represented, wall, wall > 0.0 ? represented / wall : 0.0);
    }  // the engine and its scenes end while the memory profile is still in place

    engine::KeyValueStore::setCurrent(previous);
    return won == levelCount ? 0 : 1;
}

}  // namespace app
