// ViewerSession: the engine-wide state of watching a replay, kept across the scene restarts a seek back makes.
#pragma once

#include "game/replay/Replay.h"
#include "game/replay/RunTimes.h"

#include "engine/core/Engine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ProfileSandbox;

// Where the viewer was opened from; leaving it goes back there (both live in the menu's level map:
// the results panel's run has ended, so its way back is the level map too).
enum class ViewerEntry { Results, LevelMap };

// The viewer's cameras, in the order "C" cycles them.
enum class ViewerCamera { Follow, Course, Orbit };
const char* viewerCameraName(ViewerCamera camera);

// What the viewer carries from one scene of the replay into the next (a seek back restarts the
// scene and runs forward to the step asked for).
struct ViewerCarry {
    int seekStep = -1;                 // the step to run forward to as the scene starts, -1 none
    bool paused = false;
    int speedIndex = 2;                // into kViewerSpeeds
    ViewerCamera camera = ViewerCamera::Follow;
    std::vector<int> checkpointSteps;  // the step count at which each checkpoint was passed, as far as seen
    bool scanned = false;              // the run has been run through once to find its checkpoints
    std::optional<double> finishTime;  // s, as the trial's clock timed the finish in that run-through
    std::optional<int> endStep;        // the step count at which the trial noted the finish then
};

inline constexpr float kViewerSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
inline constexpr int kViewerSpeedCount = 5;

// Reached through engine.system<ViewerSession>(). While watching, the profile is a ProfileSandbox:
// nothing the replayed run earns reaches the player's save.
class ViewerSession : public engine::EngineSystem {
public:
    explicit ViewerSession(engine::Engine& engine);
    ~ViewerSession() override;

    // Opens the viewer on `replay` (the gameplay scene loads at the end of the frame). False, with
    // `error` in the player's words, when the replay cannot be played on this game and course.
    // `times`: the trial's times of that run as it was driven, when kept (its splits show as then).
    bool watch(const Replay& replay, ViewerEntry from, std::string& error, std::optional<RunTimes> times = std::nullopt);
    // The kept best or last run of `level`, with its times when they are kept beside it; false
    // with `error` when there is none or it is refused.
    bool watchKept(int level, bool best, ViewerEntry from, std::string& error);

    bool watching() const { return replay_.has_value(); }
    const Replay& replay() const { return *replay_; }
    const std::optional<RunTimes>& runTimes() const { return times_; }
    ViewerEntry entry() const { return entry_; }
    ViewerCarry carry;

    // Plays the replay again from its start in a fresh scene and runs forward to `step`.
    void restartAt(int step);
    // Ends watching: the player's profile and car choice come back and the menu opens on the level map.
    void leave();

    // Set by leave, taken by the level map: open it as the menu starts.
    bool takeLevelMapReturn();

private:
    void begin();

    engine::Engine& engine_;
    std::optional<Replay> replay_;
    std::optional<RunTimes> times_;
    ViewerEntry entry_ = ViewerEntry::LevelMap;
    std::unique_ptr<ProfileSandbox> sandbox_;
    int playerLevel_ = 0;
    int playerCar_ = 0;
    bool levelMapReturn_ = false;
};

}  // namespace game
