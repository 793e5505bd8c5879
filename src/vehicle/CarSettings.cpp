/*
 * Turns a JSON car table, from text or a file, into checked CarSettings, and works out how a car
 * sits on its springs at rest. Each entry starts from the defaults and is overwritten field by
 * field through two tables of keys, members and ranges. Problems gather in one error list for the
 * whole table, and a single entry there refuses all of its cars, so callers get a complete list or
 * an empty one.
 */
#include "vehicle/CarSettings.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vehicle {

namespace {

constexpr float kGravity = 9.81f;

// One table row: the member pointer lets parseCar() check and store through a single loop.
// knownField() searches the same rows, so a field added to the table is both read and recognised.
struct FloatField {
    const char* key;
    float CarSettings::*member;
    float min;
    float max;
};

// Every number a car may set, with the range that keeps the physics sane: each admits every
// shipped car with room to tune, and each is finite (docs/physics.md lists them).
const FloatField kFloatFields[] = {
    {"mass", &CarSettings::mass, 50.0f, 20000.0f},
    {"centerOfMassHeight", &CarSettings::centerOfMassHeight, 0.0f, 5.0f},
    {"wheelBase", &CarSettings::wheelBase, 0.5f, 10.0f},
    {"trackWidth", &CarSettings::trackWidth, 0.3f, 5.0f},
    {"wheelRadius", &CarSettings::wheelRadius, 0.05f, 2.0f},
    {"suspensionDistance", &CarSettings::suspensionDistance, 0.02f, 2.0f},
    {"suspensionFrequency", &CarSettings::suspensionFrequency, 0.2f, 10.0f},
    {"suspensionDamping", &CarSettings::suspensionDamping, 0.0f, 1.0f},
    {"antiRoll", &CarSettings::antiRoll, 0.0f, 200000.0f},
    {"grip", &CarSettings::grip, 0.01f, 20.0f},
    {"rearGrip", &CarSettings::rearGrip, 0.0f, 2.0f},
    {"rollInfluence", &CarSettings::rollInfluence, 0.0f, 1.0f},
    {"enginePower", &CarSettings::enginePower, 1000.0f, 5000000.0f},
    {"maxDriveForce", &CarSettings::maxDriveForce, 100.0f, 200000.0f},
    {"frontDriveShare", &CarSettings::frontDriveShare, 0.0f, 1.0f},
    {"topSpeed", &CarSettings::topSpeed, 1.0f, 200.0f},
    {"reverseSpeed", &CarSettings::reverseSpeed, 0.1f, 100.0f},
    {"dragCoefficient", &CarSettings::dragCoefficient, 0.0f, 20.0f},
    {"rollingResistance", &CarSettings::rollingResistance, 0.0f, 20000.0f},
    {"brakeForce", &CarSettings::brakeForce, 0.0f, 200000.0f},
    {"frontBrakeShare", &CarSettings::frontBrakeShare, 0.0f, 1.0f},
    {"handbrakeForce", &CarSettings::handbrakeForce, 0.0f, 200000.0f},
    {"handbrakeGrip", &CarSettings::handbrakeGrip, 0.0f, 1.0f},
    {"steeringAngle", &CarSettings::steeringAngle, 0.0f, 80.0f},
    {"highSpeedSteeringAngle", &CarSettings::highSpeedSteeringAngle, 0.0f, 80.0f},
    {"steeringSpeed", &CarSettings::steeringSpeed, 0.1f, 100.0f},
    {"downforce", &CarSettings::downforce, 0.0f, 50.0f},
    {"airAngularDamping", &CarSettings::airAngularDamping, 0.0f, 1.0f},
    {"groundAngularDamping", &CarSettings::groundAngularDamping, 0.0f, 1.0f},
    {"boostForce", &CarSettings::boostForce, 0.0f, 200000.0f},
    {"boostTopSpeed", &CarSettings::boostTopSpeed, 0.1f, 250.0f},
    {"idlePitch", &CarSettings::idlePitch, 0.01f, 4.0f},
    {"maxPitch", &CarSettings::maxPitch, 0.01f, 4.0f},
    {"engineVolume", &CarSettings::engineVolume, 0.0f, 1.0f},
};

struct VecField {
    const char* key;
    glm::vec3 CarSettings::*member;
    float min;  // every component
    float max;
};
const VecField kVecFields[] = {{"bodySize", &CarSettings::bodySize, 0.1f, 20.0f},
                               {"bodyCenter", &CarSettings::bodyCenter, -10.0f, 10.0f}};

// A JSON number as a float when it lies in [lo, hi]. Compared as a double first: a double past
// a float's range (1e300) would not convert.
bool numberIn(const nlohmann::json& v, float lo, float hi, float& out) {
    // `out` is written only on success, so a refused number leaves the setting as it was.
    if (!v.is_number()) {
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool knownField(const std::string& key) {
    // These two are read outside the tables; another field handled that way must be named here
    // too, or it is warned about although it is used.
    return key == "name" || key == "model" ||
           std::any_of(std::begin(kFloatFields), std::end(kFloatFields), [&](const FloatField& f) { return key == f.key; }) ||
           std::any_of(std::begin(kVecFields), std::end(kVecFields), [&](const VecField& f) { return key == f.key; });
}

// Reads one car; every field of the wrong type or out of range is one error.
CarSettings parseCar(const nlohmann::json& j, std::size_t index, const std::string& source, std::vector<std::string>& errors) {
    CarSettings c;
    // Records and carries on, so one pass reports every bad field of the car.
    auto fail = [&](const char* key, const std::string& why) {
        errors.push_back(fmt::format("{}: car {} field '{}' {}", source, index, key, why));
    };
    if (!j.is_object()) {
        errors.push_back(fmt::format("{}: car {} is not an object", source, index));
        return c;
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) {
            c.name = it->get<std::string>();
        } else {
            fail("name", "is not a text");
        }
    }
    if (auto it = j.find("model"); it != j.end()) {
        // 3.0 is refused, as JSON reads it as a floating-point number. The range is checked in 64
        // bits before narrowing, so a huge value cannot wrap into 0..9.
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 9) {
            c.model = static_cast<int>(it->get<std::int64_t>());
        } else {
            fail("model", "is not a whole number 0..9");
        }
    }
    for (const FloatField& f : kFloatFields) {
        auto it = j.find(f.key);
        if (it == j.end()) {
            continue;
        }
        if (!it->is_number()) {
            fail(f.key, "is not a number");
        } else if (!numberIn(*it, f.min, f.max, c.*f.member)) {
            fail(f.key, fmt::format("= {} is outside {}..{}", it->get<double>(), f.min, f.max));
        }
    }
    for (const VecField& f : kVecFields) {
        auto it = j.find(f.key);
        if (it == j.end()) {
            continue;
        }
        // Filled aside first, so a list such as [1.8, 1.2, "x"] does not leave a half-changed
        // vector behind.
        glm::vec3 v(0.0f);
        const bool ok = it->is_array() && it->size() == 3 && numberIn((*it)[0], f.min, f.max, v.x) &&
                        numberIn((*it)[1], f.min, f.max, v.y) && numberIn((*it)[2], f.min, f.max, v.z);
        if (ok) {
            c.*f.member = v;
        } else {
            fail(f.key, fmt::format("is not a list of three numbers within {}..{}", f.min, f.max));
        }
    }
    // A misspelt key does not refuse the car: "mas" only logs a warning, and mass stays at 1200.
    for (const auto& [key, value] : j.items()) {
        if (!knownField(key)) {
            engine::Log::warn("vehicle", "{}: car {} has an unknown field '{}' (ignored)", source, index, key);
        }
    }
    return c;
}

// The cars of a read table, or none when it was refused (each error logged).
std::vector<CarSettings> acceptedCars(CarTableRead read, const std::string& source) {
    // All or nothing: one bad field in one car of ten gives no cars at all.
    if (read.ok()) {
        return std::move(read.cars);
    }
    for (const std::string& e : read.errors) {
        engine::Log::error("vehicle", "{}", e);
    }
    engine::Log::error("vehicle", "{}: refused, no car is read from it", source);
    return {};
}

}  // namespace

float CarSettings::restSag() const {
    const float omega = 6.2831853f * suspensionFrequency;
    return std::min(kGravity / (omega * omega), 0.9f * suspensionDistance);
}

// Even wheels are on the left, 0 and 1 in front, where -Z is. At rest the wheel center hangs below
// the mount by the travel not yet compressed, so this height puts it one radius above the ground.
// With the defaults wheel 0 gives x -0.775, y 0.34 + 0.25 - 0.062 = 0.528, z -1.3.
glm::vec3 CarSettings::wheelMount(int wheel) const {
    const float x = (wheel % 2 == 0 ? -0.5f : 0.5f) * trackWidth;
    const float z = (wheel < 2 ? -0.5f : 0.5f) * wheelBase;
    return glm::vec3(x, wheelRadius + suspensionDistance - restSag(), z);
}

CarTableRead readCarTable(const nlohmann::json& root, const std::string& source) {
    CarTableRead out;
    const nlohmann::json* cars = &root;
    if (root.is_object() && root.contains("cars")) {
        cars = &root["cars"];
    }
    if (!cars->is_array()) {
        out.errors.push_back(fmt::format("{}: expected a list of cars under \"cars\"", source));
        return out;
    }
    for (std::size_t i = 0; i < cars->size(); ++i) {
        // A faulty car is pushed as well, so the cars are usable only when ok() is true.
        out.cars.push_back(parseCar((*cars)[i], i, source, out.errors));
    }
    return out;
}

namespace {

// The cars of JSON text or a file as read, or none when either the JSON or the table was refused.
std::vector<CarSettings> carsFrom(const engine::JsonRead& read, const std::string& source) {
    if (!read.ok()) {
        // A JSON failure is wrapped as a table with one error, so it is logged and refused the
        // same way.
        return acceptedCars({{}, {fmt::format("{}: {}", source, read.error)}}, source);
    }
    return acceptedCars(readCarTable(read.value, source), source);
}

}  // namespace

std::vector<CarSettings> parseCarSettings(const std::string& json, const std::string& source) {
    return carsFrom(engine::parseJson(json), source);
}

std::vector<CarSettings> loadCarSettings(const std::filesystem::path& path) {
    return carsFrom(engine::readJsonFile(path), path.string());
}

}  // namespace vehicle
