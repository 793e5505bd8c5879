#include "app/HeadlessDemo.h"

#include "app/LevelValidation.h"
#include "engine/core/Engine.h"
#include "engine/host/Host.h"

#include <fmt/format.h>

#include <chrono>
#include <ostream>

namespace app {

// With no display there is nothing to play with, so the game plays itself: level 1, intro and all,
// with the autopilot at the wheel, telling each event as it happens.
int runHeadlessDemo(engine::Host& host, std::ostream& out) {
    out << "Skyramp headless demo: no display found, so the autopilot plays level 1.\n";
    RunSettings settings;
    settings.playIntro = true;
    settings.waitForReward = true;
    settings.trace = &out;
    const auto t0 = std::chrono::steady_clock::now();
    const LevelRun r = driveLevel(host, 1, settings);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r.started) {
        out << "The level could not be started (the log above says why).\n";
        return 1;
    }
    out << fmt::format("{} level 1 in {:.2f} s of its {:.0f} s; coins {} of {}, checkpoints {} of {}, camera views {} of "
                       "{}, falls {}.\n",
                       r.finished ? "Finished" : "Did not finish", r.timeUsed, r.timeLimit, r.coins, r.coinsTotal,
                       r.checkpoints, r.checkpointsTotal, r.views, r.viewsTotal, r.falls);
    out << fmt::format("Ran {} frames ({:.1f} s of game time) in {:.2f} s.\n", r.frames, r.gameSeconds, wall);
    out << "With a display, `skyramp` opens a window; --fullscreen and --window WxH set Settings' display mode and\n"
           "window size for one run (`skyramp --help` lists every option).\n";
    return 0;
}

}  // namespace app
