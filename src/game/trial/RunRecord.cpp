/*
 * Converts a record to and from JSON, replacing unusable stored values one by one with defaults,
 * so one bad field does not lose the rest.
 */
#include "game/trial/RunRecord.h"

namespace game::trial {
namespace {

template <typename T>
T field(const nlohmann::json& j, const char* name, T fallback) {
    // This check must come first: indexing a const JSON object by a missing key is undefined.
    if (!j.is_object() || !j.contains(name)) {
        return fallback;
    }
    const nlohmann::json& v = j[name];
    if constexpr (std::is_arithmetic_v<T>) {
        return v.is_number() ? v.get<T>() : fallback;
    } else {
        return fallback;
    }
}

}  // namespace

nlohmann::json RunRecord::toJson() const {
    nlohmann::json j;
    // No best is stored as null, which fromJson() skips as not a number, leaving `best` empty
    // again.
    j["best"] = best ? nlohmann::json(*best) : nlohmann::json(nullptr);
    j["splits"] = splits;
    j["car"] = car;
    j["medal"] = static_cast<int>(medal);
    j["attempts"] = attempts;
    j["finished"] = finished;
    j["driving"] = drivingSeconds;
    return j;
}

RunRecord RunRecord::fromJson(const nlohmann::json& j) {
    RunRecord r;
    if (j.is_object() && j.contains("best") && j["best"].is_number()) {
        r.best = j["best"].get<double>();
    }
    if (j.is_object() && j.contains("splits") && j["splits"].is_array()) {
        for (const auto& s : j["splits"]) {
            // Entries that are not numbers are dropped, which shortens the list.
            if (s.is_number()) {
                r.splits.push_back(s.get<double>());
            }
        }
    }
    r.car = field(j, "car", 0);
    // Clamped before the cast, so a stored number outside the enum's range becomes the nearest
    // end: -1 reads as 0.
    r.medal = static_cast<Medal>(std::clamp(field(j, "medal", 0), 0, static_cast<int>(Medal::Author)));
    r.attempts = field(j, "attempts", 0);
    r.finished = field(j, "finished", 0);
    r.drivingSeconds = field(j, "driving", 0.0);
    return r;
}

}  // namespace game::trial
