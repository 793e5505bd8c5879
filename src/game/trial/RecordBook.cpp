/*
 * Keeps each level's record as JSON text in the profile, under a key made from level and course
 * digest. Each note method reads the whole record, changes it and writes it back, so nothing is
 * cached between calls.
 */
#include "game/trial/RecordBook.h"

#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <algorithm>
#include <cmath>

namespace game::trial {

RunRecord RecordBook::read(int level, std::uint64_t digest) {
    const std::string key = ProfileKeys::record(level, digest);
    if (!ProfileStore::contains(key)) {
        return {};
    }
    // Parsing with exceptions off turns malformed text into a discarded value, which fromJson()
    // reads as a fresh record.
    const nlohmann::json j = nlohmann::json::parse(ProfileStore::readText(key), nullptr, false);
    return RunRecord::fromJson(j);
}

void RecordBook::write(int level, std::uint64_t digest, const RunRecord& record) {
    ProfileStore::writeText(ProfileKeys::record(level, digest), record.toJson().dump());
}

void RecordBook::noteAttempt(int level, std::uint64_t digest) {
    RunRecord r = read(level, digest);
    ++r.attempts;
    write(level, digest, r);
}

void RecordBook::noteUnfinished(int level, std::uint64_t digest, double seconds) {
    RunRecord r = read(level, digest);
    r.drivingSeconds += std::max(seconds, 0.0);
    write(level, digest, r);
}

bool RecordBook::noteFinished(int level, std::uint64_t digest, const FinishedRun& run, std::optional<double> driven) {
    RunRecord r = read(level, digest);
    ++r.finished;
    r.drivingSeconds += std::max(driven.value_or(run.time), 0.0);
    // The medal is kept apart from the best time, so a slower run never lowers it.
    r.medal = std::max(r.medal, run.medal);
    // Whole hundredths are compared: 83.456 and 83.459 both round to 8346, so neither beats the
    // other.
    const bool better = !r.best || std::llround(run.time * 100.0) < std::llround(*r.best * 100.0);
    if (better) {
        r.best = run.time;
        r.splits = run.splits;
        r.car = run.car;
    }
    write(level, digest, r);
    return better;
}

}  // namespace game::trial
