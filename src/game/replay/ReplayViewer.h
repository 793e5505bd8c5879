// ReplayViewer: watching a replayed run in the gameplay scene: pause, step, speeds, seeks and cameras.
#pragma once

#include "game/replay/ViewerSession.h"

#include "engine/core/Component.h"

#include <string>

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace game {

class GamePlay;
class OrbitCamera;
class RunRecorder;

// Sits on the run object of a gameplay scene built for watching (ViewerSession::watching). The
// run is the replay's own: the car's RunRecorder feeds it the recorded inputs step by step, so the
// viewer never touches the simulation, only when and how many steps run:
// - speeds set the engine's time scale, which changes how many steps a frame holds, never a step;
// - a step while paused and a seek forward are frames of one physics step each, undrawn
//   (Engine::runStepFrames); a seek back plays the replay again from its start in a fresh scene
//   and runs forward to the step (ViewerSession::restartAt).
// Steps are counted as the RunRecorder counts them: the number of physics steps the car has driven.
class ReplayViewer : public engine::Component {
public:
    // Scene data.
    RunRecorder* recorder = nullptr;              // on the replay's car
    GamePlay* run = nullptr;
    std::vector<engine::Object*> extraCameras;    // the camera button's views, kept off
    engine::Camera* courseLens = nullptr;         // the cinematic views' lens, drawn in the course camera only
    OrbitCamera* orbit = nullptr;                 // its object carries the orbit's engine::Camera
    std::vector<engine::Object*> hiddenControls;  // the driving canvas, the HUD's buttons, the run's panels

    // Controls (keys, pad and buttons come here).
    void togglePause();
    void setPaused(bool paused);
    void step();
    void setSpeedIndex(int index);
    void faster() { setSpeedIndex(carry().speedIndex + 1); }
    void slower() { setSpeedIndex(carry().speedIndex - 1); }
    // Seeks to checkpoint `number` (1..): to the step at which it was passed, paused there.
    void seekCheckpoint(int number);
    void nextCheckpoint();
    void previousCheckpoint();
    // Seeks to `step` (0..the replay's steps), paused there.
    void seekStep(int step);
    void cycleCamera();
    void setCamera(ViewerCamera camera);
    void back();

    bool paused() const { return carry().paused; }
    float speed() const { return kViewerSpeeds[carry().speedIndex]; }
    ViewerCamera camera() const { return carry().camera; }
    bool seeking() const { return scanning_ || seekTarget_ >= 0 || seekCheckpoint_ > 0; }
    int steps() const;
    int totalSteps() const;
    int checkpointsTotal() const;
    const std::vector<int>& checkpointSteps() const { return carry().checkpointSteps; }
    // A line for the screen when the replay was refused or did not reproduce; empty otherwise.
    const std::string& problem() const { return problem_; }
    // The run has reached its finish (or the end of its inputs): playing on stops there.
    bool atEnd() const;

    static inline ReplayViewer* Instance = nullptr;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    ViewerCarry& carry() const;
    void readKeys();
    void runForward(int steps);
    void landed();
    void endScan();
    void applyCameras();

    ViewerSession* session_ = nullptr;
    int seekTarget_ = -1;      // running forward to this step count
    int seekCheckpoint_ = 0;   // running forward until this checkpoint (1..) is passed
    int passedHere_ = 0;       // checkpoints passed in this scene
    bool scanning_ = false;    // the first showing runs through the run once for its checkpoint ticks
    int scanEnd_ = -1;         // the step count at which the run-through saw the trial's finish
    // How far past the finish trigger the run-through looks for the finish gate.
    static constexpr int kFinishGateSteps = 50;
    std::string problem_;
};

}  // namespace game
