// SequenceRunner: the scene's scheduler of timed sequences.
#pragma once

#include "engine/core/Sequence.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class SequenceRunner {
public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    // Takes the sequence and runs it at once up to its first wait. `frame` is the engine's
    // frame number: a wait begun in frame N is first checked in frame N + 1.
    void start(Component& owner, Sequence sequence, std::uint64_t frame);
    // Ends every sequence of the owner. A sequence that is running right now (it stopped
    // itself, for instance by deactivating its own object) ends at its next wait.
    void stopAll(const Component& owner);
    // Resumes every sequence whose wait has ended; called once per frame after `update`.
    void resume(std::uint64_t frame, double gameDelta, double realDelta);
    void clear();

    std::size_t running() const;

private:
    struct Entry {
        Component* owner;
        Sequence::Handle handle;
        std::uint64_t suspendedInFrame;
    };
    // Runs one entry until it suspends again; returns false when it is over.
    bool step(Entry& entry);
    static bool waitEnded(Wait& wait, double gameDelta, double realDelta);
    void compact();

    std::vector<Entry> entries_;
    Sequence::Handle current_{};
    const Component* currentOwner_ = nullptr;
    bool currentCancelled_ = false;
};

}  // namespace engine
