/*
 * Lets a replayed run be watched by deciding when physics steps run and how many, while the
 * recorder's playback drives the car. Pause, speed, camera, known checkpoint steps and a pending
 * seek live in the session's carry, because seeking back builds a new scene and a new viewer. The
 * first showing runs through the whole run to collect checkpoint steps, then restarts from 0.
 * After that fixedUpdate notes passed gates, update ends seeks and reads keys, and lateUpdate sets
 * the time scale and cameras.
 */
#include "game/replay/ReplayViewer.h"

#include "game/level/GamePlay.h"
#include "game/replay/OrbitCamera.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/RunRecorder.h"
#include "game/trial/TrialRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "vehicle/CarController.h"

#include <algorithm>
#include <string>

namespace game {

ViewerCarry& ReplayViewer::carry() const { return session_->carry; }

int ReplayViewer::steps() const { return recorder != nullptr ? recorder->steps() : 0; }

int ReplayViewer::totalSteps() const {
    const Replay& r = session_->replay();
    // The finish trigger comes a few steps before the car's center passes the finish gate, which
    // the trial times: a finished run is watched to there, as the run-through found it.
    if (carry().endStep) {
        return *carry().endStep;
    }
    // Steps count from 0, so a finish during step 1200 means 1201 steps driven. An unfinished run
    // lasts as long as its inputs.
    return r.finished() ? r.finishStep + 1 : static_cast<int>(r.inputs.size());
}

int ReplayViewer::checkpointsTotal() const {
    return trial::TrialRun::Instance != nullptr ? trial::TrialRun::Instance->checkpointsTotal() : 0;
}

bool ReplayViewer::atEnd() const {
    const ReplayPlayback* playback = recorder != nullptr ? recorder->playback() : nullptr;
    // A failed playback counts as the end, so a seek stops there instead of running on through a
    // run that no longer matches.
    const bool failed = playback != nullptr && (playback->verdict() == PlaybackVerdict::Diverged ||
                                                playback->verdict() == PlaybackVerdict::Refused);
    return steps() >= totalSteps() || failed;
}

void ReplayViewer::start() {
    Instance = this;
    session_ = &engine().system<ViewerSession>();
    if (run != nullptr) {
        run->skip();  // the intro is the course's, not the run's
    }
    for (engine::Object* o : hiddenControls) {
        if (o != nullptr) {
            o->setActive(false);
        }
    }
    if (orbit != nullptr && recorder != nullptr) {
        orbit->setTarget(recorder->object().get<vehicle::CarController>());
    }
    // A seek back lands here: run forward to its step (0: the start, as the scene begins).
    const int target = carry().seekStep;
    // Cleared once taken, so the next scene start does not repeat this seek.
    carry().seekStep = -1;
    if (target > 0) {
        seekStep(target);
    } else if (!carry().scanned) {
        // The bar's ticks need every checkpoint's step before the run gets there: run it through
        // once, undrawn (a fraction of a second for a two-minute run), then watch it from the start.
        scanning_ = true;
        const Replay& r = session_->replay();
        // A recorded finish at step 1200 gives 1251 steps, enough to reach a gate up to 50 steps
        // past the trigger. fixedUpdate cuts this short once the trial finishes.
        engine().runStepFrames(r.finished() ? r.finishStep + 1 + kFinishGateSteps : totalSteps());
    }
}

void ReplayViewer::endScan() {
    // Without a finished trial endStep stays unset, and totalSteps falls back on the replay's own
    // length.
    if (trial::TrialRun::Instance != nullptr && trial::TrialRun::Instance->finished()) {
        carry().finishTime = trial::TrialRun::Instance->clock().finishTime();
        carry().endStep = scanEnd_;
    }
    scanning_ = false;
    carry().scanned = true;
    carry().paused = false;
    session_->restartAt(0);
}

void ReplayViewer::onDestroy() {
    // Cleared only if it still points here, so a newer viewer that has already registered itself
    // is kept.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void ReplayViewer::setPaused(bool paused) { carry().paused = paused; }

void ReplayViewer::togglePause() {
    if (seeking()) {
        return;
    }
    // Play at the end of the run watches it again from its start.
    if (carry().paused && atEnd()) {
        carry().paused = false;
        session_->restartAt(0);
        return;
    }
    setPaused(!carry().paused);
}

void ReplayViewer::step() {
    if (!carry().paused || seeking() || atEnd()) {
        return;
    }
    engine().runStepFrames(1);
}

void ReplayViewer::setSpeedIndex(int index) { carry().speedIndex = std::clamp(index, 0, kViewerSpeedCount - 1); }

void ReplayViewer::runForward(int count) {
    // Pausing holds the time scale at 0, so only the requested step frames advance the run.
    carry().paused = true;
    engine().runStepFrames(count);
}

void ReplayViewer::seekStep(int step) {
    const int target = std::clamp(step, 0, totalSteps());
    // The simulation cannot run backwards. From step 900, a seek to 300 restarts the scene and its
    // start() runs 300 steps forward, while a seek to 1200 just runs 300 more.
    if (target < steps()) {
        carry().paused = true;
        session_->restartAt(target);
        return;
    }
    seekTarget_ = target;
    runForward(target - steps());
}

void ReplayViewer::seekCheckpoint(int number) {
    if (number < 1 || number > checkpointsTotal()) {
        return;
    }
    const auto index = static_cast<std::size_t>(number - 1);
    // Checkpoint 3 sits at index 2. Once its step is known, this is an ordinary seek that can also
    // go back.
    if (index < carry().checkpointSteps.size()) {
        seekStep(carry().checkpointSteps[index]);
        return;
    }
    // Not yet seen: run forward until it is passed (fixedUpdate notes it) or the run ends.
    seekCheckpoint_ = number;
    runForward(totalSteps() - steps());
}

void ReplayViewer::nextCheckpoint() {
    const std::vector<int>& known = carry().checkpointSteps;
    // Strictly later than now: with checkpoints at 300 and 700, standing at 300 leads to 700. Past
    // the last known one, the next unseen checkpoint is sought, or the end when all are known.
    const auto after = std::upper_bound(known.begin(), known.end(), steps());
    if (after != known.end()) {
        seekStep(*after);
    } else if (static_cast<int>(known.size()) < checkpointsTotal()) {
        seekCheckpoint(static_cast<int>(known.size()) + 1);
    } else {
        seekStep(totalSteps());
    }
}

void ReplayViewer::previousCheckpoint() {
    const std::vector<int>& known = carry().checkpointSteps;
    // The last checkpoint strictly before now: with 300 and 700 known, step 750 leads to 700, step
    // 700 to 300, and step 300 to the start.
    const auto before = std::lower_bound(known.begin(), known.end(), steps());
    seekStep(before == known.begin() ? 0 : *std::prev(before));
}

void ReplayViewer::cycleCamera() {
    setCamera(static_cast<ViewerCamera>((static_cast<int>(carry().camera) + 1) % 3));
}

void ReplayViewer::setCamera(ViewerCamera camera) { carry().camera = camera; }

void ReplayViewer::back() { session_->leave(); }

void ReplayViewer::fixedUpdate() {
    if (scanning_) {
        const trial::TrialRun* trialRun = trial::TrialRun::Instance;
        // Only the first sighting of the finish is kept, and a count of 0 drops the step frames
        // still pending so that update can end the run-through.
        if (trialRun != nullptr && trialRun->finished() && scanEnd_ < 0) {
            scanEnd_ = steps();
            engine().runStepFrames(0);
        }
    }
    // TrialRun, made before this component, has just looked for the gates the last step passed.
    const int passed = trial::TrialRun::Instance != nullptr ? trial::TrialRun::Instance->checkpointsPassed() : 0;
    // passedHere_ starts at 0 in each scene, but the known steps outlive the scene. With two
    // already known, the first two gates passed again add nothing and the third is appended, so
    // the list stays in order without duplicates.
    while (passedHere_ < passed) {
        std::vector<int>& known = carry().checkpointSteps;
        if (static_cast<std::size_t>(passedHere_) == known.size()) {
            known.push_back(steps());
        }
        ++passedHere_;
        if (seekCheckpoint_ == passedHere_) {
            seekCheckpoint_ = 0;
            engine().runStepFrames(0);
        }
    }
    // A seek must also end when the run ends or fails before its target, or it would go on
    // waiting.
    if (!scanning_ && seeking() && atEnd()) {
        engine().runStepFrames(0);
        landed();
    }
}

void ReplayViewer::landed() {
    seekTarget_ = -1;
    seekCheckpoint_ = 0;
    carry().paused = true;
}

void ReplayViewer::update() {
    // Keys and verdicts are left alone during the run-through, which ends when no step frames are
    // pending.
    if (scanning_) {
        if (engine().pendingStepFrames() == 0) {
            endScan();
        }
        return;
    }
    if (seekTarget_ >= 0 && steps() >= seekTarget_) {
        landed();
    }
    if (seekCheckpoint_ > 0 && engine().pendingStepFrames() == 0) {
        landed();  // the checkpoint was passed, or the run ended before it
    }
    if (recorder != nullptr && recorder->playback() != nullptr) {
        const ReplayPlayback& playback = *recorder->playback();
        if (playback.verdict() == PlaybackVerdict::Refused) {
            problem_ = "REPLAY REFUSED: " + playback.message();
        } else if (playback.verdict() == PlaybackVerdict::Diverged) {
            problem_ = "REPLAY DOES NOT REPRODUCE: " + playback.message();
        }
    }
    // Applied in every update, so playing on past the end or a failure is stopped again.
    if (!problem_.empty() || atEnd()) {
        carry().paused = true;
    }
    readKeys();
}

void ReplayViewer::readKeys() {
    const engine::Input& in = engine().input();
    auto pressed = [&in](const char* key, const char* button) {
        return in.keyPressed(key) || (button != nullptr && in.buttonPressed(button));
    };
    if (pressed("Escape", "b")) {
        back();
        // The session is being left, so the remaining keys of this frame must not act on it.
        return;
    }
    if (pressed("Space", "a")) togglePause();
    if (pressed(".", nullptr)) step();
    if (pressed("]", "rightshoulder")) faster();
    if (pressed("[", "leftshoulder")) slower();
    if (pressed("C", "y")) cycleCamera();
    if (pressed("N", "dpright")) nextCheckpoint();
    if (pressed("Backspace", "dpleft")) previousCheckpoint();
    for (int k = 1; k <= 9; ++k) {
        if (in.keyPressed(std::to_string(k))) seekCheckpoint(k);
    }
}

void ReplayViewer::applyCameras() {
    const ViewerCamera mode = carry().camera;
    // Checked every frame, so a view that something else switches on is off again by the end of
    // the frame.
    for (engine::Object* extra : extraCameras) {
        if (extra != nullptr && extra->activeSelf()) {
            extra->setActive(false);
        }
    }
    if (courseLens != nullptr) {
        courseLens->setEnabled(mode == ViewerCamera::Course);
    }
    if (orbit != nullptr && orbit->object().activeSelf() != (mode == ViewerCamera::Orbit)) {
        orbit->object().setActive(mode == ViewerCamera::Orbit);
    }
}

void ReplayViewer::lateUpdate() {
    // After every sequence of the frame: the course's slow-motion shots set the time scale too.
    time().setTimeScale(carry().paused || seeking() ? 0.0f : speed());
    // Controls that were switched back on since start() are hidden again here.
    for (engine::Object* o : hiddenControls) {
        if (o != nullptr && o->activeSelf()) {
            o->setActive(false);
        }
    }
    applyCameras();
}

}  // namespace game
