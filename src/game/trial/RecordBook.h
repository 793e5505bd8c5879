// RecordBook: the level records in the profile, one per level and course digest (docs/profile.md).
#pragma once

#include "game/trial/RunRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game::trial {

// A finished run as it is offered to the book.
struct FinishedRun {
    double time = 0.0;
    std::vector<double> splits;
    int car = 0;
    Medal medal = Medal::None;
};

class RecordBook {
public:
    // The record of `level` on the course with `digest`; a fresh record when there is none. A
    // changed course has another digest, so it starts fresh while the old record stays stored.
    static RunRecord read(int level, std::uint64_t digest);
    static void write(int level, std::uint64_t digest, const RunRecord& record);

    // A run has started.
    static void noteAttempt(int level, std::uint64_t digest);
    // A run ended without finishing (failed, or left for a restart or the menu) after `seconds`.
    static void noteUnfinished(int level, std::uint64_t digest, double seconds);
    // A run finished; returns whether it is the new best (a time equal at the hundredth is not).
    // `driven`: s driven in this attempt when less than the whole run (a run resumed at a
    // checkpoint counted its time up to there when it failed).
    static bool noteFinished(int level, std::uint64_t digest, const FinishedRun& run,
                             std::optional<double> driven = std::nullopt);
};

}  // namespace game::trial
