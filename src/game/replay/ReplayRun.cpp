/*
 * Brings up the gameplay scene with a replay in charge of the car, and can run it through to a
 * verdict. startReplay hands the replay to the ReplayDeck and pumps frames until GamePlay exists;
 * verifyReplay then keeps pumping until the deck's playback is over or a frame limit is reached.
 */
#include "game/replay/ReplayRun.h"

#include "game/level/CustomCourseSlot.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelAutomation.h"
#include "game/replay/ReplayDeck.h"
#include "game/replay/RunDigests.h"

#include "engine/core/Engine.h"
#include "engine/host/Host.h"

#include <optional>

namespace game {

bool startReplay(engine::Host& host, const Replay& replay, std::string& error) {
    engine::Engine& engine = host.engine();
    const CustomCourseSlot& custom = engine.system<CustomCourseSlot>();
    // The active custom course's digest goes into the check, or 0 when none is active.
    if (const std::optional<std::string> refusal = replayRefusal(replay, custom.active ? custom.digest : 0)) {
        error = *refusal;
        return false;
    }
    // The deck must hold the replay before the level starts, since the car takes it up while the
    // scene sets itself up.
    engine.system<ReplayDeck>().playNextRun(replay);
    if (replay.start.level == 0) {
        enterGameplay(engine, 0, replay.start.car);
    } else if (!startLevelDirectly(engine, replay.start.level, replay.start.car)) {
        error = "level " + std::to_string(replay.start.level) + " could not be started";
        return false;
    }
    // The scene switches in at the end of a frame and its run controller sets itself up in the next.
    for (int i = 0; i < 4 && GamePlay::Instance == nullptr; ++i) {
        host.runFrame();
    }
    if (GamePlay::Instance == nullptr) {
        error = "the gameplay scene did not come up";
        return false;
    }
    GamePlay::Instance->skip();
    return true;
}

PlaybackVerdict verifyReplay(engine::Host& host, const Replay& replay, std::string& message) {
    if (!startReplay(host, replay, message)) {
        return PlaybackVerdict::Refused;
    }
    const ReplayPlayback* playback = host.engine().system<ReplayDeck>().playback();
    // The run's steps, the intro and the countdown, and a margin, in frames.
    const double seconds = 0.02 * static_cast<double>(replay.inputs.size()) + 30.0;
    // 3000 inputs give 0.02 * 3000 + 30 = 90 seconds, about 4500 frames at a frame time of 0.02.
    const long cap = static_cast<long>(seconds / host.frameTime());
    for (long i = 0; i < cap && (playback == nullptr || !playback->over()); ++i) {
        if (!host.runFrame()) {
            break;
        }
        // Asked for again after each frame, because there is no playback until a car takes up the
        // replay.
        playback = host.engine().system<ReplayDeck>().playback();
    }
    if (playback == nullptr) {
        message = "the replayed run never started: no car took up the replay";
        return PlaybackVerdict::Refused;
    }
    // Running out of frames counts as Diverged, while a replay that no car took up counts as
    // Refused.
    if (!playback->over()) {
        message = "the replayed run neither finished nor ran out of inputs in time";
        return PlaybackVerdict::Diverged;
    }
    message = playback->message();
    return playback->verdict();
}

}  // namespace game
