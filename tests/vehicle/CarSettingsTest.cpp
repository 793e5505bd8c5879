// Car tuning: data/cars.json, the loader's handling of bad files, and the engine sound's rule.
#include "VehicleTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

using namespace vehicle_test;
using vehicle::CarSettings;
using vehicle::parseCarSettings;

// Checks the tuning data that the car scenarios rely on: the shipped table's contents and
// geometry, then the loader's answer to malformed, out-of-range and missing files, then the engine
// sound that takes its idle pitch from the settings. Loader failures are judged by the returned
// cars together with the log, which those tests clear first so that older lines cannot match. The
// sound tests switch a key in a shared store, look at the audio source after stepping the
// scenario, and leave the key off for whatever runs next.
TEST(CarsJson, TenDistinctCars) {
    const auto& all = cars();
    ASSERT_EQ(all.size(), 10u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const CarSettings& c = all[i];
        names.insert(c.name);
        // Position in the table and model number must agree. Tests also pick cars by position,
        // such as index 3 for the muscle car, so reordering the file would break them.
        EXPECT_EQ(c.model, static_cast<int>(i)) << c.name;
        // A low center of mass: below the middle of the chassis box.
        EXPECT_LT(c.centerOfMassHeight, c.bodyCenter.y) << c.name;
    }
    EXPECT_EQ(names.size(), 10u);
    const auto lightest = std::min_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.mass < b.mass; });
    const auto fastest = std::max_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.topSpeed < b.topSpeed; });
    EXPECT_EQ(fastest->name, "supercar");
    EXPECT_LT(lightest->mass, 1000.0f);
    EXPECT_GT(all[3].mass, all[0].mass * 1.6f);  // the muscle car is heavy
    EXPECT_GT(all[3].enginePower, all[1].enginePower);
}

TEST(CarsJson, WheelMountsPutTheTyresOnTheGroundAtRest) {
    const CarSettings& c = cars().at(2);
    for (int w = 0; w < 4; ++w) {
        const glm::vec3 m = c.wheelMount(w);
        // From the mount, go down the suspension distance less the sag, then the wheel radius, and
        // the tyre's lowest point should be at zero. With 0.30, 0.10 and 0.35 m, for example, the
        // mount sits at 0.55 m.
        EXPECT_NEAR(m.y - (c.suspensionDistance - c.restSag()) - c.wheelRadius, 0.0f, 1e-5f);
        EXPECT_NEAR(std::abs(m.x), c.trackWidth * 0.5f, 1e-5f);
        EXPECT_NEAR(m.z, (w < 2 ? -0.5f : 0.5f) * c.wheelBase, 1e-5f);  // front wheels towards -Z
    }
    EXPECT_LT(c.wheelMount(0).x, 0.0f);  // left first
}

// A row's car count is zero when the whole file is refused; `logged` is a fragment that must
// appear in the log.
struct BadCase {
    const char* json;
    std::size_t cars;
    const char* logged;
    const char* comment;
};

class BadCarFiles : public ::testing::TestWithParam<BadCase> {};

// A value a car cannot drive on refuses the whole file, named with the car and the field; only a
// misspelt field name is let through, with a warning.
TEST_P(BadCarFiles, AreRefusedWithTheFieldNamed) {
    const BadCase& c = GetParam();
    engine::Log::clear();
    const auto parsed = parseCarSettings(c.json, "test.json");
    EXPECT_EQ(parsed.size(), c.cars) << c.comment;
    EXPECT_TRUE(engine::Log::contains(c.logged)) << c.comment;
    // The refusal line must appear exactly when nothing was loaded, so the misspelt-field row also
    // proves that a kept car is not reported as refused.
    EXPECT_EQ(engine::Log::contains("test.json: refused"), c.cars == 0) << c.comment;
}

// The huge numbers fail at different limits: 1e999 fits no double and fails as JSON, 1e300 fits a
// double but no float, and 1e30 fits a float yet lies outside the allowed range. An empty object
// is accepted as a car, which is why the row with mass -5 names car 1 and not car 0.
INSTANTIATE_TEST_SUITE_P(
    Files, BadCarFiles,
    ::testing::Values(BadCase{"{ not json", 0, "test.json: not valid JSON", "broken syntax"},
                      BadCase{"{\"cars\": 3}", 0, "expected a list of cars", "not a list"},
                      BadCase{"{\"cars\": [{\"mass\": \"heavy\"}]}", 0, "car 0 field 'mass' is not a number", "wrong type"},
                      BadCase{"{\"cars\": [{}, {\"mass\": -5}]}", 0, "car 1 field 'mass' = -5 is outside", "out of range"},
                      BadCase{"{\"cars\": [{\"bodySize\": [1, 2]}]}", 0, "'bodySize' is not a list of three numbers", "short list"},
                      BadCase{"{\"cars\": [{\"topSped\": 40}]}", 1, "unknown field 'topSped'", "misspelt field"},
                      BadCase{"{\"cars\": [7]}", 0, "car 0 is not an object", "a number for a car"},
                      BadCase{"{\"cars\": [{\"mass\": 1e999}]}", 0, "test.json: not valid JSON", "past a double"},
                      BadCase{"{\"cars\": [{\"dragCoefficient\": 1e300}]}", 0, "'dragCoefficient' = 1e+300 is outside",
                              "past a float"},
                      BadCase{"{\"cars\": [{\"brakeForce\": 1e30}]}", 0, "'brakeForce' = 1e+30 is outside", "endless force"},
                      BadCase{"{\"cars\": [{\"bodySize\": [1.8, 0, 4]}]}", 0, "'bodySize' is not a list of three numbers within",
                              "flat body"},
                      BadCase{"{\"cars\": [{\"model\": 1e20}]}", 0, "'model' is not a whole number", "model past an int"},
                      BadCase{"{\"cars\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                              0, "deeper than 64 levels", "deep nesting"}));

// The ranges admit every shipped car: none of data/cars.json is refused.
TEST(CarsJson, EveryShippedCarIsWithinTheRanges) {
    std::ifstream in(SKYRAMP_TEST_DIR "/../data/cars.json");
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const vehicle::CarTableRead read = vehicle::readCarTable(nlohmann::json::parse(text), "cars.json");
    // Calling front() on an empty list is undefined, hence the check before it.
    EXPECT_TRUE(read.ok()) << (read.errors.empty() ? "" : read.errors.front());
    EXPECT_EQ(read.cars.size(), 10u);
}

TEST(CarsJson, MissingFileGivesNoCars) {
    engine::Log::clear();
    EXPECT_TRUE(vehicle::loadCarSettings("/nonexistent/cars.json").empty());
    EXPECT_TRUE(engine::Log::contains("/nonexistent/cars.json: cannot be read"));
}

// Gives the car an engine sound with a plain clip; `sound` is set to it.
static std::function<void(engine::Scene&, vehicle::CarParts&)> withEngineSound(engine::AudioSource*& sound) {
    // The lambda writes to the caller's own pointer, which must outlive the scenario's setup and
    // stays null until the setup has run.
    return [&sound](engine::Scene&, vehicle::CarParts& car) {
        sound = &car.root->add<engine::AudioSource>();
        sound->clip = std::make_shared<engine::AudioClip>("engine", 1, std::vector<float>(4410, 0.1f));
        car.controller->engineSound = sound;
    };
}

TEST(EngineSound, RunsOnlyWhileTheProfileKeySaysSoAndRisesWithSpeed) {
    engine::KeyValueStore& store = engine::KeyValueStore::current();
    // The key is written before the car exists, so a value left over from earlier cannot start the
    // sound.
    store.writeInt("EngineSound", 0);
    engine::AudioSource* sound = nullptr;
    CarScenario sc(cars().at(0), flatFloor, withEngineSound(sound));
    sc.settle();
    EXPECT_FALSE(sound->isPlaying());
    store.writeInt("EngineSound", 1);
    // One step is enough for the changed key to take effect, so it has to be looked up while the
    // car runs, not once at the start.
    sc.steps(1);
    ASSERT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->loop);
    const float idle = sound->pitch;
    EXPECT_NEAR(idle, cars().at(0).idlePitch, 0.01f);
    sc.drive({1.0f, 0.0f, 0.0f, false, false});
    sc.seconds(4.0);
    EXPECT_GT(sound->pitch, idle + 0.5f);
    store.writeInt("EngineSound", 0);
    sc.steps(1);
    EXPECT_FALSE(sound->isPlaying());
}

TEST(EngineSound, FollowsThePedalNotOnlyTheSpeed) {
    engine::KeyValueStore& store = engine::KeyValueStore::current();
    store.writeInt("EngineSound", 1);
    engine::AudioSource* sound = nullptr;
    CarScenario sc(cars().at(0), flatFloor, withEngineSound(sound));
    sc.settle();
    const float idle = sound->pitch;
    // Held on the brakes with the throttle down, the engine revs though the car stands still.
    sc.drive({1.0f, 1.0f, 0.0f, false, false});
    sc.seconds(0.5);
    EXPECT_LT(sc.car().speed(), 0.5f);
    EXPECT_GT(sound->pitch, idle + 0.2f) << "revving at a standstill";
    // Under full throttle at speed, then lifting off: at nearly the same speed the note drops and quietens.
    sc.drive({1.0f, 0.0f, 0.0f, false, false});
    sc.seconds(3.0);
    const float speedOn = sc.car().speed();
    const float pitchOn = sound->pitch;
    const float volumeOn = sound->volume;
    // Half a second of coasting is long enough for the note to fall but short enough to keep the
    // speed within 10 percent, so the drop in pitch and volume comes from the pedal.
    sc.drive({0.0f, 0.0f, 0.0f, false, false});
    sc.seconds(0.5);
    EXPECT_NEAR(sc.car().speed(), speedOn, 0.1f * speedOn) << "the comparison is at about the same speed";
    EXPECT_LT(sound->pitch, pitchOn - 0.2f);
    EXPECT_LT(sound->volume, 0.8f * volumeOn);
    store.writeInt("EngineSound", 0);
}
