/*
 * Writes a draft to a scratch file, has the driver run it on a worker thread, and lets a winning
 * outcome be stamped on the draft. The worker stores its outcome under mutex_ and clears running_
 * last, so a poller that sees running() false finds the result in place. A digest taken at the
 * start ties the outcome to the content that was driven.
 */
#include "game/editor/CourseProof.h"

#include "engine/core/AtomicFile.h"
#include "game/editor/CourseDraft.h"

namespace game::editor {

CourseProof::~CourseProof() {
    // The worker uses this object's members, so it must be joined before they go; cancelling first
    // lets the driver leave early.
    cancel();
    wait();
}

bool CourseProof::start(const CourseDraft& draft, const std::filesystem::path& scratch, ProofDriver driver,
                        std::string& error) {
    if (running_.load()) {
        error = "a proof is running already";
        return false;
    }
    if (!driver) {
        error = "this game cannot drive a proof here";
        return false;
    }
    if (!draft.problems().empty()) {
        error = "the course has problems to mend first (course problems)";
        return false;
    }
    if (!engine::writeFileAtomically(scratch, draft.text(), error)) {
        return false;
    }
    // A finished worker stays joinable until joined, and assigning over a joinable std::thread
    // would terminate the program.
    wait();
    {
        std::lock_guard lock(mutex_);
        result_.reset();
        digest_ = draft.contentDigest();
    }
    control_.progress = 0.0f;
    control_.cancelled = false;
    running_ = true;
    thread_ = std::thread([this, scratch, driver = std::move(driver)] {
        ProofOutcome outcome = driver(scratch, control_);
        // A run won despite the cancel keeps its result.
        if (control_.cancelled.load() && !outcome.won) {
            outcome.reason = "cancelled";
        }
        std::lock_guard lock(mutex_);
        result_ = std::move(outcome);
        control_.progress = 1.0f;
        running_ = false;
    });
    return true;
}

void CourseProof::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::optional<ProofOutcome> CourseProof::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

bool applyProof(CourseDraft& draft, const ProofOutcome& outcome, const std::string& provedDigest) {
    if (!outcome.won || draft.contentDigest() != provedDigest) {
        return false;
    }
    if (!draft.setMedals(outcome.medals) || !draft.setTimeLimit(outcome.timeLimit)) {
        return false;
    }
    draft.markReady();
    return true;
}

}  // namespace game::editor
