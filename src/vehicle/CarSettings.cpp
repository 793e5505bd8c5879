#include "vehicle/CarSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

namespace vehicle {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct FloatField {
    const char* key;
    float CarSettings::*member;
    float min;
    float max;
};

// Every number a car may set, with the range that keeps the physics sane.
const FloatField kFloatFields[] = {
    {"mass", &CarSettings::mass, 1.0f, 100000.0f},
    {"centerOfMassHeight", &CarSettings::centerOfMassHeight, 0.0f, 5.0f},
    {"wheelBase", &CarSettings::wheelBase, 0.5f, 10.0f},
    {"trackWidth", &CarSettings::trackWidth, 0.3f, 5.0f},
    {"wheelRadius", &CarSettings::wheelRadius, 0.05f, 2.0f},
    {"suspensionDistance", &CarSettings::suspensionDistance, 0.02f, 2.0f},
    {"suspensionFrequency", &CarSettings::suspensionFrequency, 0.2f, 10.0f},
    {"suspensionDamping", &CarSettings::suspensionDamping, 0.0f, 1.0f},
    {"antiRoll", &CarSettings::antiRoll, 0.0f, kInf},
    {"grip", &CarSettings::grip, 0.01f, 20.0f},
    {"rearGrip", &CarSettings::rearGrip, 0.0f, 2.0f},
    {"rollInfluence", &CarSettings::rollInfluence, 0.0f, 1.0f},
    {"enginePower", &CarSettings::enginePower, 1.0f, kInf},
    {"maxDriveForce", &CarSettings::maxDriveForce, 1.0f, kInf},
    {"frontDriveShare", &CarSettings::frontDriveShare, 0.0f, 1.0f},
    {"topSpeed", &CarSettings::topSpeed, 0.1f, 500.0f},
    {"reverseSpeed", &CarSettings::reverseSpeed, 0.1f, 500.0f},
    {"dragCoefficient", &CarSettings::dragCoefficient, 0.0f, kInf},
    {"rollingResistance", &CarSettings::rollingResistance, 0.0f, kInf},
    {"brakeForce", &CarSettings::brakeForce, 0.0f, kInf},
    {"frontBrakeShare", &CarSettings::frontBrakeShare, 0.0f, 1.0f},
    {"handbrakeForce", &CarSettings::handbrakeForce, 0.0f, kInf},
    {"handbrakeGrip", &CarSettings::handbrakeGrip, 0.0f, 1.0f},
    {"steeringAngle", &CarSettings::steeringAngle, 0.0f, 80.0f},
    {"highSpeedSteeringAngle", &CarSettings::highSpeedSteeringAngle, 0.0f, 80.0f},
    {"steeringSpeed", &CarSettings::steeringSpeed, 0.1f, 100.0f},
    {"downforce", &CarSettings::downforce, 0.0f, kInf},
    {"airAngularDamping", &CarSettings::airAngularDamping, 0.0f, 1.0f},
    {"groundAngularDamping", &CarSettings::groundAngularDamping, 0.0f, 1.0f},
    {"boostForce", &CarSettings::boostForce, 0.0f, kInf},
    {"boostTopSpeed", &CarSettings::boostTopSpeed, 0.1f, 500.0f},
    {"idlePitch", &CarSettings::idlePitch, 0.01f, 4.0f},
    {"maxPitch", &CarSettings::maxPitch, 0.01f, 4.0f},
    {"engineVolume", &CarSettings::engineVolume, 0.0f, 1.0f},
};

struct VecField {
    const char* key;
    glm::vec3 CarSettings::*member;
};
const VecField kVecFields[] = {{"bodySize", &CarSettings::bodySize}, {"bodyCenter", &CarSettings::bodyCenter}};

void warnField(const std::string& source, std::size_t index, const char* key, const std::string& why) {
    engine::Log::warn("vehicle", "{}: car {} field '{}' {}; default kept", source, index, key, why);
}

CarSettings parseCar(const nlohmann::json& j, std::size_t index, const std::string& source) {
    CarSettings c;
    if (!j.is_object()) {
        engine::Log::warn("vehicle", "{}: car {} is not an object; defaults used", source, index);
        return c;
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) {
            c.name = it->get<std::string>();
        } else {
            warnField(source, index, "name", "is not a text");
        }
    }
    if (auto it = j.find("model"); it != j.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 9) {
            c.model = it->get<int>();
        } else {
            warnField(source, index, "model", "is not a whole number 0..9");
        }
    }
    for (const FloatField& f : kFloatFields) {
        auto it = j.find(f.key);
        if (it == j.end()) {
            continue;
        }
        if (!it->is_number()) {
            warnField(source, index, f.key, "is not a number");
            continue;
        }
        const float v = it->get<float>();
        if (!(v >= f.min && v <= f.max)) {
            warnField(source, index, f.key, fmt::format("= {} is outside {}..{}", v, f.min, f.max));
            continue;
        }
        c.*f.member = v;
    }
    for (const VecField& f : kVecFields) {
        auto it = j.find(f.key);
        if (it == j.end()) {
            continue;
        }
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
            warnField(source, index, f.key, "is not a list of three numbers");
            continue;
        }
        c.*f.member = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    }
    if (!glm::all(glm::greaterThan(c.bodySize, glm::vec3(0.0f)))) {
        warnField(source, index, "bodySize", "has a side that is not positive");
        c.bodySize = CarSettings{}.bodySize;
    }
    for (const auto& item : j.items()) {
        const std::string& key = item.key();  // a named copy: lambdas may not capture a structured binding (clang)
        const bool known = key == "name" || key == "model" ||
                           std::any_of(std::begin(kFloatFields), std::end(kFloatFields), [&](const FloatField& f) { return key == f.key; }) ||
                           std::any_of(std::begin(kVecFields), std::end(kVecFields), [&](const VecField& f) { return key == f.key; });
        if (!known) {
            engine::Log::warn("vehicle", "{}: car {} has an unknown field '{}' (ignored)", source, index, key);
        }
    }
    return c;
}

}  // namespace

float CarSettings::restSag() const {
    const float omega = 6.2831853f * suspensionFrequency;
    return std::min(kGravity / (omega * omega), 0.9f * suspensionDistance);
}

glm::vec3 CarSettings::wheelMount(int wheel) const {
    const float x = (wheel % 2 == 0 ? -0.5f : 0.5f) * trackWidth;
    const float z = (wheel < 2 ? -0.5f : 0.5f) * wheelBase;
    return glm::vec3(x, wheelRadius + suspensionDistance - restSag(), z);
}

std::vector<CarSettings> parseCarSettings(const std::string& json, const std::string& source) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        engine::Log::error("vehicle", "{}: not valid JSON: {}", source, e.what());
        return {};
    }
    const nlohmann::json* cars = &root;
    if (root.is_object() && root.contains("cars")) {
        cars = &root["cars"];
    }
    if (!cars->is_array()) {
        engine::Log::error("vehicle", "{}: expected a list of cars under \"cars\"", source);
        return {};
    }
    std::vector<CarSettings> out;
    for (std::size_t i = 0; i < cars->size(); ++i) {
        out.push_back(parseCar((*cars)[i], i, source));
    }
    return out;
}

std::vector<CarSettings> loadCarSettings(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::error("vehicle", "{}: cannot be read", path.string());
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseCarSettings(text.str(), path.string());
}

}  // namespace vehicle
