// CarSettings: the tuning of one car, plain data read from data/cars.json.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace vehicle {

// Car frame: origin on the ground midway between the axles at rest, +X right, +Y up, -Z forward
// (the frame the car models are drawn in).
struct CarSettings {
    std::string name = "car";  // model name, for logs ("hatchback")
    int model = 0;             // procedural model the car is drawn with, 0..9

    // Body
    float mass = 1200.0f;                    // kg, > 0
    glm::vec3 bodySize{1.8f, 1.2f, 4.2f};    // chassis box: width, height, length, m
    glm::vec3 bodyCenter{0.0f, 0.8f, 0.0f};  // center of the chassis box in the car frame, m
    float centerOfMassHeight = 0.45f;        // above the ground at rest, m; low keeps the car on its wheels

    // Wheels and suspension
    float wheelBase = 2.6f;             // front to rear axle, m
    float trackWidth = 1.55f;           // left to right wheel center, m
    float wheelRadius = 0.34f;          // m
    float suspensionDistance = 0.25f;   // travel, m (the garage may change it per wheel)
    float suspensionFrequency = 2.0f;   // Hz, 1.5 soft .. 3 stiff
    float suspensionDamping = 0.55f;    // damping ratio, 0..1
    float antiRoll = 6000.0f;           // N per unit of compression difference across an axle, >= 0
    float grip = 2.0f;                  // tyre friction coefficient, > 0
    float rearGrip = 1.0f;              // rear grip as a share of `grip`, 0..2 (below 1 the tail slides first)
    float rollInfluence = 0.1f;         // share of the sideways tyre force that rolls the body, 0..1

    // Engine and brakes
    float enginePower = 120000.0f;    // W at the wheels, > 0
    float maxDriveForce = 8000.0f;    // N at the tyres, all driven wheels together, > 0
    float frontDriveShare = 0.0f;     // 0 rear-wheel drive .. 1 front-wheel drive
    float topSpeed = 50.0f;           // m/s, where the engine stops pushing, > 0
    float reverseSpeed = 12.0f;       // m/s, > 0
    float dragCoefficient = 0.4f;     // aerodynamic drag, N per (m/s)²
    float rollingResistance = 200.0f; // N, all wheels together, while coasting
    float brakeForce = 14000.0f;      // N, all wheels together
    float frontBrakeShare = 0.6f;     // 0..1
    float handbrakeForce = 6000.0f;   // N on the rear wheels
    float handbrakeGrip = 0.45f;      // rear grip while the handbrake is held, share 0..1

    // Steering
    float steeringAngle = 35.0f;           // lock at walking pace, degrees
    float highSpeedSteeringAngle = 8.0f;   // lock at top speed, degrees
    float steeringSpeed = 4.0f;            // how fast the wheels follow the input, full range per second

    // Stability
    float downforce = 1.5f;               // N per (m/s)² of forward speed, while on the ground
    float airAngularDamping = 0.6f;       // share of the spin lost per second with no wheel down, 0..1
    float groundAngularDamping = 0.05f;   // the same with a wheel down, 0..1

    // Boost (nitro)
    float boostForce = 6000.0f;     // N along the car's forward axis
    float boostTopSpeed = 65.0f;    // m/s, the boost stops pushing above it

    // Engine sound
    float idlePitch = 0.6f;    // pitch at rest, 0.01..4
    float maxPitch = 2.0f;     // pitch at top speed, 0.01..4
    float engineVolume = 0.6f; // 0..1

    // Where each wheel's suspension top sits in the car frame (FL, FR, RL, RR), placed so the
    // tyre touches the ground at rest under the car's own weight.
    glm::vec3 wheelMount(int wheel) const;
    // Suspension compression at rest under the car's weight, m.
    float restSag() const;
};

// A cars.json document read: its cars in file order, or the errors that refuse it.
struct CarTableRead {
    std::vector<CarSettings> cars;
    std::vector<std::string> errors;  // "<source>: car 2 field 'mass' = -5 is outside 50..20000"
    bool ok() const { return errors.empty(); }
};

// Reads every car of a parsed cars.json ({"cars": [...]} or a bare list). A field of the wrong
// type or outside its range is an error: a car is never built from a value it cannot drive on.
// Unknown fields are logged and ignored.
CarTableRead readCarTable(const nlohmann::json& root, const std::string& source);

// Reads every car of a cars.json file (engine::readJsonFile's limits), in file order. A file that
// cannot be read or has any error gives an empty list; each error is logged under "vehicle"
// with the file, the car index and the field.
std::vector<CarSettings> loadCarSettings(const std::filesystem::path& path);
// The same from JSON text; `source` names it in the log.
std::vector<CarSettings> parseCarSettings(const std::string& json, const std::string& source);

}  // namespace vehicle
