/*
 * Carries a run's times from the trial to a JSON file beside the replay and back. timesOf collects
 * them, writeRunTimes stores them, and readRunTimes checks the structure and the values before
 * returning anything. readRunTimesOf then ties the record to one replay by seed and finish step.
 * Callers get a complete record or none, and gates and splits have equal length throughout.
 */
#include "game/replay/RunTimes.h"

#include "engine/core/AtomicFile.h"
#include "game/replay/Replay.h"
#include "game/trial/TrialRun.h"

#include "engine/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {
namespace {

using Json = nlohmann::json;

// Null stands for a time that was not set, which keeps it apart from a time of 0.
Json optionalSeconds(const std::optional<double>& s) { return s ? Json(*s) : Json(nullptr); }

// A time or null into `out`; false for anything else.
bool readOptionalSeconds(const Json& value, std::optional<double>& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    // The type is tested first because get<double> throws on a value that is not a number.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        return false;
    }
    out = value.get<double>();
    return true;
}

Json againstJson(const trial::SplitReference& against) {
    Json splits = Json::array();
    // Unset checkpoints are written as null rather than left out, so each time keeps its
    // checkpoint's index.
    for (const std::optional<double>& s : against.checkpoints) {
        splits.push_back(optionalSeconds(s));
    }
    return {{"splits", splits}, {"finish", optionalSeconds(against.finish)}};
}

// `doc["against"]` into `out` (left empty when the file has none); false when it is malformed.
bool readAgainst(const Json& doc, std::optional<trial::SplitReference>& out) {
    if (!doc.contains("against")) {
        return true;
    }
    const Json& a = doc["against"];
    // Each key is confirmed before it is read, since operator[] on a const Json must not be given
    // a missing key.
    if (!a.is_object() || !a.contains("splits") || !a["splits"].is_array() || !a.contains("finish")) {
        return false;
    }
    // Filled as a local and moved out only when every entry has been read, so a malformed list
    // leaves `out` as it was.
    trial::SplitReference against;
    against.checkpoints.resize(a["splits"].size());
    for (std::size_t i = 0; i < against.checkpoints.size(); ++i) {
        if (!readOptionalSeconds(a["splits"][i], against.checkpoints[i])) {
            return false;
        }
    }
    if (!readOptionalSeconds(a["finish"], against.finish)) {
        return false;
    }
    out = std::move(against);
    return true;
}

}  // namespace

RunTimes timesOf(const trial::TrialRun& trial, const Replay& replay) {
    RunTimes times;
    // An unfinished run gets 0, the value readRunTimes demands when the finish step is negative.
    times.finish = trial.clock().finishTime().value_or(0.0);
    times.gates = trial.gatesPassed();
    times.splits = trial.clock().splits();
    // Keeps splits parallel to gates, as the reader requires: three gates and a finish give four
    // splits, cut here to three.
    times.splits.resize(times.gates.size());  // the last split is the finish
    times.seed = replay.start.seed;
    times.finishStep = replay.finishStep;
    times.against = trial.comparedWith();
    return times;
}

std::filesystem::path runTimesPath(const std::filesystem::path& replayPath) {
    std::filesystem::path p = replayPath;
    // Only the last extension is replaced: "a.b.skyreplay" becomes "a.b.times.json".
    p.replace_extension(".times.json");
    return p;
}

bool writeRunTimes(const std::filesystem::path& path, const RunTimes& times, std::string& error) {
    nlohmann::json doc = {{"finish", times.finish},   {"gates", times.gates},
                          {"splits", times.splits},   {"seed", times.seed},
                          {"finishStep", times.finishStep}};
    // The key is left out when nothing was compared, and readAgainst accepts its absence.
    if (times.against) {
        doc["against"] = againstJson(*times.against);
    }
    const std::string text = doc.dump(1);
    return engine::writeFileAtomically(path, text, error);
}

std::optional<RunTimes> readRunTimes(const std::filesystem::path& path, std::string& error) {
    const engine::JsonRead read = engine::readJsonFile(path, {64u * 1024u, 8});
    if (!read.ok()) {
        error = path.string() + ": " + read.error;
        return std::nullopt;
    }
    const nlohmann::json& doc = read.value;
    // Both helpers test for an object first, so a file holding a bare array or number is reported
    // as an error instead of being indexed by key.
    const auto number = [&doc](const char* key) { return doc.is_object() && doc.contains(key) && doc[key].is_number(); };
    const auto list = [&doc](const char* key) { return doc.is_object() && doc.contains(key) && doc[key].is_array(); };
    if (!number("finish") || !number("seed") || !number("finishStep") || !list("gates") || !list("splits")) {
        error = path.string() + ": not a run's times (finish, gates, splits, seed, finishStep)";
        return std::nullopt;
    }
    RunTimes t;
    t.finish = doc["finish"].get<double>();
    t.seed = doc["seed"].get<std::uint32_t>();
    t.finishStep = doc["finishStep"].get<std::int32_t>();
    // A run kept unfinished has no finish time.
    const bool finishOk = t.finishStep < 0 ? t.finish == 0.0 : std::isfinite(t.finish) && t.finish > 0.0;
    // The sizes must agree before the loop, which uses one index for both arrays. Two empty arrays
    // pass: a run may have gone through no gate.
    bool ok = finishOk && doc["gates"].size() == doc["splits"].size() && readAgainst(doc, t.against);
    // The loop stops at the first bad entry, and the partly filled record is then dropped.
    for (std::size_t i = 0; ok && i < doc["gates"].size(); ++i) {
        ok = doc["gates"][i].is_number_integer() && doc["splits"][i].is_number() &&
             std::isfinite(doc["splits"][i].get<double>());
        if (ok) {
            t.gates.push_back(doc["gates"][i].get<int>());
            t.splits.push_back(doc["splits"][i].get<double>());
        }
    }
    if (!ok) {
        error = path.string() + ": the run's times do not add up";
        return std::nullopt;
    }
    return t;
}

std::optional<RunTimes> readRunTimesOf(const std::filesystem::path& replayPath, const Replay& replay) {
    // The reason is not passed on: for the caller, a missing file, a malformed one and one from
    // another run all mean no times.
    std::string error;
    std::optional<RunTimes> times = readRunTimes(runTimesPath(replayPath), error);
    // Unfinished runs share the finish step -1, so between two of them the seed alone decides.
    if (times && (times->seed != replay.start.seed || times->finishStep != replay.finishStep)) {
        times.reset();
    }
    return times;
}

}  // namespace game
