// TrialRun: times the player's run from "go" to the finish, takes its splits at the checkpoints and keeps the level's record.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/trial/GatePlane.h"
#include "game/trial/RunClock.h"
#include "game/trial/RunRecord.h"
#include "game/trial/SplitReference.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {
class GhostTrack;
}

namespace game::trial {

class SplitDisplay;

// What a checkpoint restart carries over from the run it was bought in: the run goes on from there.
struct CarriedRun {
    double time = 0.0;             // s at the last checkpoint passed
    std::vector<double> splits;    // the splits up to it
    std::vector<int> gatesPassed;  // indices of the checkpoint gates passed
};

class TrialRun : public engine::Component {
public:
    // The one live run of the current scene (set in start).
    static inline TrialRun* Instance = nullptr;
    // Carried across scenes, saved at each checkpoint.
    static inline CarriedRun carried;

    // Scene data; the level, its digest and its medals come from the scene's CourseTrack when not set.
    engine::Object* car = nullptr;          // the car the clock follows; none: the scene's player car at "go"
    engine::Object* failPanel = nullptr;    // shown without a finish: the attempt failed
    engine::Text* timeText = nullptr;       // mm:ss.cc beside the countdown clock
    SplitDisplay* splitDisplay = nullptr;   // the difference to the best run at each gate
    int level = 0;
    std::uint64_t digest = 0;
    std::optional<MedalTimes> medals;
    // The ghost driving along, when one does: the splits and the finish compare to it, not the record.
    std::shared_ptr<const GhostTrack> ghost;
    // A watched replay: the splits and the finish compare with what the run was compared with as
    // it was driven (`shownAgainst`, kept beside its replay), not with today's record or ghost;
    // without that, they show the run's own times.
    bool replayed = false;
    std::optional<SplitReference> shownAgainst;

    // Before the first frame, and again at "go": finds the course's gates and reads the record.
    void start() override;
    // Every fixed step: starts the clock at "go", looks for gates passed in the last step, counts the step.
    void fixedUpdate() override;
    // Every frame: the run time on screen, and a failed attempt noted once.
    void update() override;
    // The attempt is lost (before its fail panel may show): the clock stops, the driving time is noted once.
    void lose();
    // A run left for a restart or the menu still counts its driving time.
    void onDestroy() override;

    const RunClock& clock() const { return clock_; }
    // The level's record as it stood before this run, and as it stands now.
    const RunRecord& recordBefore() const { return before_; }
    RunRecord record() const;
    bool finished() const { return clock_.finishTime().has_value(); }
    bool newRecord() const { return newRecord_; }
    // Taken on at a checkpoint restart: such a run is kept as no replay, so it leaves no ghost.
    bool resumed() const { return resumed_; }
    Medal medal() const { return medal_; }
    int checkpointsPassed() const { return static_cast<int>(passed_.size()); }
    int checkpointsTotal() const { return static_cast<int>(checkpoints_.size()); }
    // The course's coins, and those picked up in this scene (their volume switched off).
    int coinsTotal() const { return static_cast<int>(coins_.size()); }
    int coinsCollected() const;
    // The best run's time at checkpoint split `index` (in the order passed); nothing without one.
    std::optional<double> bestSplit(std::size_t index) const;
    // The ghost's time at checkpoint gate `gate` (the course's order); nothing without a ghost or a crossing.
    std::optional<double> ghostSplit(int gate) const;
    // Run minus ghost at the finish, s; nothing without a finish or a ghost.
    std::optional<double> ghostGap() const;
    // Checkpoint gate indices in the order passed.
    const std::vector<int>& gatesPassed() const { return passed_; }
    // What this run's splits and finish have been compared with on the HUD so far.
    const SplitReference& comparedWith() const { return comparedWith_; }

private:
    void findCourse();
    void begin();
    void passCheckpoints(const glm::vec3& before, const glm::vec3& after);
    void passFinish(const glm::vec3& before, const glm::vec3& after);
    void showSplit(std::size_t index, int gate, double t);
    std::optional<double> splitReference(std::size_t index, int gate) const;
    std::optional<double> finishReference() const;
    void showAgainst(double t, std::optional<double> against);
    glm::vec3 carPosition() const;

    RunClock clock_;
    RunRecord before_;
    std::vector<GatePlane> checkpoints_;
    std::vector<int> passed_;
    SplitReference comparedWith_;
    std::optional<GatePlane> finish_;
    std::vector<engine::Handle<engine::Object>> coins_;
    engine::Handle<engine::Object> car_;
    glm::vec3 last_{0.0f};
    double resumedAt_ = 0.0;  // s the run had when this scene took it on (a checkpoint restart)
    // A checkpoint restart, whatever time it carried (0 when the car was put into the checkpoint
    // rather than driven through its gate).
    bool resumed_ = false;
    bool started_ = false;
    bool ended_ = false;     // finished or failed: the record has been told
    bool newRecord_ = false;
    Medal medal_ = Medal::None;
};

}  // namespace game::trial
