#include "game/replay/RunTimes.h"

#include "game/replay/ReplayFile.h"
#include "game/trial/TrialRun.h"

#include "engine/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {

RunTimes timesOf(const trial::TrialRun& trial, const Replay& replay) {
    RunTimes times;
    times.finish = trial.clock().finishTime().value_or(0.0);
    times.gates = trial.gatesPassed();
    times.splits = trial.clock().splits();
    times.splits.resize(times.gates.size());  // the last split is the finish
    times.seed = replay.start.seed;
    times.finishStep = replay.finishStep;
    return times;
}

std::filesystem::path runTimesPath(const std::filesystem::path& replayPath) {
    std::filesystem::path p = replayPath;
    p.replace_extension(".times.json");
    return p;
}

bool writeRunTimes(const std::filesystem::path& path, const RunTimes& times, std::string& error) {
    const nlohmann::json doc = {{"finish", times.finish},   {"gates", times.gates},
                                {"splits", times.splits},   {"seed", times.seed},
                                {"finishStep", times.finishStep}};
    const std::string text = doc.dump(1);
    return writeFileAtomically(path, text.data(), text.size(), error);
}

std::optional<RunTimes> readRunTimes(const std::filesystem::path& path, std::string& error) {
    const engine::JsonRead read = engine::readJsonFile(path, {64u * 1024u, 8});
    if (!read.ok()) {
        error = path.string() + ": " + read.error;
        return std::nullopt;
    }
    const nlohmann::json& doc = read.value;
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
    bool ok = std::isfinite(t.finish) && t.finish > 0.0 && doc["gates"].size() == doc["splits"].size();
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

}  // namespace game
