#include "engine/core/SequenceRunner.h"

#include <algorithm>

namespace engine {
namespace {
// Float sums of frame times land a hair under round targets (12 × 1/60 s against 0.2 s).
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

SequenceRunner::~SequenceRunner() { clear(); }

void SequenceRunner::start(Component& owner, Sequence sequence, std::uint64_t frame) {
    Sequence::Handle handle = sequence.release();
    if (!handle) {
        return;
    }
    Entry entry{&owner, handle, frame};
    if (step(entry)) {
        entries_.push_back(entry);
    }
}

bool SequenceRunner::step(Entry& entry) {
    // Sequences can start others from inside their own run, so the running one is saved.
    const Sequence::Handle previous = current_;
    const Component* previousOwner = currentOwner_;
    const bool previousCancelled = currentCancelled_;
    current_ = entry.handle;
    currentOwner_ = entry.owner;
    currentCancelled_ = false;
    entry.handle.resume();
    const bool cancelled = currentCancelled_;
    current_ = previous;
    currentOwner_ = previousOwner;
    currentCancelled_ = previousCancelled;
    if (entry.handle.done() || cancelled) {
        entry.handle.destroy();
        entry.handle = {};
        return false;
    }
    return true;
}

void SequenceRunner::stopAll(const Component& owner) {
    for (Entry& e : entries_) {
        if (e.owner == &owner && e.handle) {
            if (e.handle == current_) {
                currentCancelled_ = true;
            } else {
                e.handle.destroy();
            }
            e.handle = {};
        }
    }
    // A sequence that stops its own component during its first run is not in the list yet.
    if (current_ && currentOwner_ == &owner) {
        currentCancelled_ = true;
    }
}

bool SequenceRunner::waitEnded(Wait& wait, double gameDelta, double realDelta) {
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            wait.elapsed += gameDelta;
            return wait.elapsed + kWaitEpsilon >= wait.seconds;
        case WaitKind::RealSeconds:
            wait.elapsed += realDelta;
            return wait.elapsed + kWaitEpsilon >= wait.seconds;
        case WaitKind::Until:
            return !wait.predicate || !*wait.predicate || (*wait.predicate)();
    }
    return true;
}

void SequenceRunner::resume(std::uint64_t frame, double gameDelta, double realDelta) {
    // Sequences started during this pass were already run up to their first wait; they are
    // checked from the next frame on, as are those that began waiting earlier in this frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries_[i].handle || entries_[i].suspendedInFrame >= frame) {
            continue;
        }
        if (!waitEnded(entries_[i].handle.promise().wait, gameDelta, realDelta)) {
            continue;
        }
        Entry entry = entries_[i];
        if (!step(entry)) {
            // stopAll may have run inside the step and cleared the slot already.
            entries_[i].handle = {};
        } else {
            entries_[i].suspendedInFrame = frame;
        }
    }
    compact();
}

void SequenceRunner::compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void SequenceRunner::clear() {
    for (Entry& e : entries_) {
        if (e.handle && e.handle != current_) {
            e.handle.destroy();
        }
        e.handle = {};
    }
    entries_.clear();
}

std::size_t SequenceRunner::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return static_cast<bool>(e.handle); }));
}

}  // namespace engine
