// CourseProof: drives a draft with the autopilot in the background and says whether it can be won.
#pragma once

#include "game/course/CourseDesc.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace game::editor {

class CourseDraft;

// What a proof found: won, with the times it sets, or the piece where it failed and why.
struct ProofOutcome {
    bool won = false;
    std::vector<float> runTimes;  // s from "go" to the finish line of each car driven, in order
    MedalTimes medals;            // when won: from the fastest run by the shipped courses' rules
    float timeLimit = 0.0f;       // when won: s on the clock, with the shipped courses' spare
    int piece = -1;               // when not won: the piece where the run failed (-1: none)
    std::string reason;           // when not won: "car 1 fell", "car 6 missed checkpoint 2", ...
    std::string report;           // one line per car, as --validate-course prints it
};

// Shared between the proof's thread and the driver it runs.
struct ProofControl {
    std::atomic<float> progress{0.0f};  // 0..1
    std::atomic<bool> cancelled{false};
};

// Drives the course file and judges it; set by the program (it drives in child processes, since a
// run's state is class-wide). Checks `control.cancelled` between runs and moves its progress.
using ProofDriver = std::function<ProofOutcome(const std::filesystem::path& file, ProofControl& control)>;

// One proof at a time, on a thread of its own; the editor polls progress() and result().
// The driver forks its runs from that thread: while it runs, the main thread must not hold a lock
// a child needs (it should wait in wait(), or play frames that log nothing), since a fork copies
// a held lock locked. Running the runs through fork and exec would lift this.
class CourseProof {
public:
    CourseProof() = default;
    CourseProof(const CourseProof&) = delete;
    CourseProof& operator=(const CourseProof&) = delete;
    ~CourseProof();

    // Writes the draft to `scratch` (the file the game loads, as the proof drives it) and starts
    // driving it. False with `error` when the draft has problems, a proof runs, or no driver is given.
    bool start(const CourseDraft& draft, const std::filesystem::path& scratch, ProofDriver driver, std::string& error);
    bool running() const { return running_.load(); }
    float progress() const { return control_.progress.load(); }
    // Asks the driver to stop at its next check; the result then says "cancelled".
    void cancel() { control_.cancelled = true; }
    // Blocks until the running proof ends (nothing when none ran).
    void wait();
    // The outcome once the proof has ended, with the content digest of the draft it drove.
    std::optional<ProofOutcome> result() const;
    const std::string& provedDigest() const { return digest_; }

private:
    ProofControl control_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::optional<ProofOutcome> result_;
    std::string digest_;
};

// Sets the outcome's medal times and time limit on the draft and marks it ready, when the proof
// won and the draft is still the content it drove. Returns whether it did.
bool applyProof(CourseDraft& draft, const ProofOutcome& outcome, const std::string& provedDigest);

}  // namespace game::editor
