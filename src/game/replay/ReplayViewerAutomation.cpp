/*
 * Offers the replay viewer as two text commands: watch opens a kept run, and replay controls the
 * viewer now open. replay finds it through ReplayViewer::Instance and passes the words on to seek,
 * speed, camera or the viewer itself. Successful replay commands answer with the viewer's state,
 * so a caller sees where the run stands after each one.
 */
#include "game/replay/ReplayViewerAutomation.h"

#include "game/replay/ReplayViewer.h"
#include "game/replay/ViewerSession.h"
#include "vehicle/CarController.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/replay/RunRecorder.h"

#include <string>
#include <vector>

namespace game {
namespace {

using engine::AutomationResult;
using Json = nlohmann::json;

constexpr const char* kReplayUsage =
    "replay state | pause | play | step | speed 0.25|0.5|1|2|4 | seek CP | seek next|previous|start|end | "
    "seek step N | camera follow|course|orbit|next | back";

// watch LEVEL best|last
AutomationResult watch(engine::CommandContext& context, const std::vector<std::string>& args) {
    // Both arguments can be indexed without a size check, because the command is registered with
    // exactly two. Levels outside 1 to 10 get the usage line.
    int level = 0;
    if (!engine::Automation::parseInt(args[0], level) || level < 1 || level > 10 ||
        (args[1] != "best" && args[1] != "last")) {
        return AutomationResult::fail("usage: watch LEVEL best|last");
    }
    std::string error;
    if (!context.engine().system<ViewerSession>().watchKept(level, args[1] == "best", ViewerEntry::LevelMap, error)) {
        return AutomationResult::fail("cannot watch level " + args[0] + "'s " + args[1] + " run: " + error);
    }
    return AutomationResult::ok({{"watching", level}, {"run", args[1]}});
}

// Position stays null without a recorder, since the car is reached through the recorder's object.
Json state(const ReplayViewer& v) {
    Json position = nullptr;
    if (v.recorder != nullptr) {
        const glm::vec3 p = v.recorder->object().transform().position();
        position = Json::array({p.x, p.y, p.z});
    }
    return {{"step", v.steps()},          {"steps", v.totalSteps()},
            {"paused", v.paused()},       {"speed", v.speed()},
            {"camera", viewerCameraName(v.camera())},
            {"seeking", v.seeking()},     {"atEnd", v.atEnd()},
            {"checkpoints", v.checkpointsTotal()},
            {"checkpointSteps", v.checkpointSteps()},
            {"problem", v.problem()},     {"position", position}};
}

// Words are tried before numbers, and each form also checks its argument count, so a bare "seek"
// falls through to the usage line. "seek step 0" is allowed, but a checkpoint number must lie
// between 1 and the course's total.
AutomationResult seek(ReplayViewer& v, const std::vector<std::string>& args) {
    int n = 0;
    if (args.size() == 2 && args[1] == "next") v.nextCheckpoint();
    else if (args.size() == 2 && args[1] == "previous") v.previousCheckpoint();
    else if (args.size() == 2 && args[1] == "start") v.seekStep(0);
    else if (args.size() == 2 && args[1] == "end") v.seekStep(v.totalSteps());
    else if (args.size() == 3 && args[1] == "step" && engine::Automation::parseInt(args[2], n) && n >= 0) v.seekStep(n);
    else if (args.size() == 2 && engine::Automation::parseInt(args[1], n) && n >= 1 && n <= v.checkpointsTotal()) {
        v.seekCheckpoint(n);
    } else {
        return AutomationResult::fail(std::string("usage: ") + kReplayUsage);
    }
    // A seek forward only queues its step frames, so this state may still show seeking as true and
    // the old step. Callers ask for the state again until seeking is false.
    return AutomationResult::ok(state(v));
}

AutomationResult camera(ReplayViewer& v, const std::string& name) {
    if (name == "next") v.cycleCamera();
    else if (name == "follow") v.setCamera(ViewerCamera::Follow);
    else if (name == "course") v.setCamera(ViewerCamera::Course);
    else if (name == "orbit") v.setCamera(ViewerCamera::Orbit);
    else return AutomationResult::fail(std::string("usage: ") + kReplayUsage);
    return AutomationResult::ok(state(v));
}

AutomationResult speed(ReplayViewer& v, const std::string& text) {
    float wanted = 0.0f;
    if (engine::Automation::parseFloat(text, wanted)) {
        for (int k = 0; k < kViewerSpeedCount; ++k) {
            // An exact comparison works because the speeds listed are powers of two, which a float
            // holds exactly. Something like 0.3 matches none and is refused rather than rounded to
            // the nearest.
            if (kViewerSpeeds[k] == wanted) {
                v.setSpeedIndex(k);
                return AutomationResult::ok(state(v));
            }
        }
    }
    return AutomationResult::fail("speed " + text + " is not one of 0.25, 0.5, 1, 2, 4");
}

AutomationResult replay(engine::CommandContext&, const std::vector<std::string>& args) {
    ReplayViewer* v = ReplayViewer::Instance;
    if (v == nullptr) {
        return AutomationResult::fail("no replay is being watched (watch LEVEL best|last opens one)");
    }
    // There is at least one argument, as the registration demands.
    const std::string& what = args[0];
    if (what == "state" && args.size() == 1) return AutomationResult::ok(state(*v));
    // pause and play set the flag outright instead of toggling it, so sending the same one twice
    // does no harm. step does nothing unless the viewer is paused, and the answer is still ok with
    // the unchanged state.
    if (what == "pause" && args.size() == 1) v->setPaused(true);
    else if (what == "play" && args.size() == 1) v->setPaused(false);
    else if (what == "step" && args.size() == 1) v->step();
    else if (what == "back" && args.size() == 1) v->back();
    else if (what == "speed" && args.size() == 2) return speed(*v, args[1]);
    else if (what == "camera" && args.size() == 2) return camera(*v, args[1]);
    else if (what == "seek") return seek(*v, args);
    else return AutomationResult::fail(std::string("usage: ") + kReplayUsage);
    return AutomationResult::ok(state(*v));
}

}  // namespace

void registerReplayViewerAutomation(engine::Automation& a) {
    // Looking the name up first makes a second registration on the same Automation harmless.
    if (a.command("watch") == nullptr) {
        a.addCommand("watch", "watch LEVEL best|last", 2, 2, watch);
    }
    if (a.command("replay") == nullptr) {
        // One to three arguments: "state" is the shortest form and "seek step N" the longest.
        a.addCommand("replay", kReplayUsage, 1, 3, replay);
    }
}

}  // namespace game
