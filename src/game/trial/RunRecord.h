// RunRecord: what the profile keeps of one level's runs on one version of its course.
#pragma once

#include "game/trial/Medals.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace game::trial {

struct RunRecord {
    std::optional<double> best;   // s, the best finished run; nothing before the first finish
    std::vector<double> splits;   // s at each checkpoint of the best run, in the order passed, and at the finish
    int car = 0;                  // car number of the best run, 0 before the first finish
    Medal medal = Medal::None;    // the best medal earned
    int attempts = 0;             // runs started ("go")
    int finished = 0;             // runs that crossed the finish; attempts - finished failed or were left
    double drivingSeconds = 0.0;  // s of run time over every attempt

    nlohmann::json toJson() const;
    // A record from its stored form; missing or mistyped fields read as a fresh record's.
    static RunRecord fromJson(const nlohmann::json& j);
};

}  // namespace game::trial
