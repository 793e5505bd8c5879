// Seeded mutations of the shipped content files fed to each loader: every damaged text is either
// read or refused with a message, and nothing escapes as an exception or a crash (the sanitizer
// suite runs the same inputs). The count and the seed are fixed, so a failure repeats.
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "game/course/CourseReader.h"
#include "game/scenes/Courses.h"
#include "game/scenes/GameplaySceneData.h"
#include "game/scenes/LayoutSceneData.h"
#include "game/scenes/MenuSceneData.h"
#include "game/settings/GarageSettings.h"
#include "vehicle/CarSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMutationsPerLoader = 2000;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path dataDir() { return fs::path(SKYRAMP_TEST_DIR) / "../data"; }

// One damaged copy of `text`: a few of the faults a hand edit, a broken copy or a hostile file makes.
std::string mutate(const std::string& text, std::mt19937& random) {
    std::string out = text;
    auto at = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size)(random); };
    static const char* const kValues[] = {"1e999", "-1e999", "1e308", "1e39", "-1e39", "18446744073709551616",
                                          "-9223372036854775809", "0", "-0", "\"x\"", "[]", "{}", "null", "true",
                                          "[[[[[[[[", "]]]]", "}}", "\"\\u0000\"", "\"\\ud800\"", "1e-400"};
    const int edits = std::uniform_int_distribution<int>(1, 4)(random);
    for (int e = 0; e < edits && !out.empty(); ++e) {
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
            case 0: out[at(out.size() - 1)] = static_cast<char>(random()); break;  // a byte flipped
            case 1: out.resize(at(out.size())); break;                            // cut short
            case 2: out.insert(at(out.size()), 1, "[]{}\",:"[random() % 7]); break;  // a stray bracket
            case 3: {  // a number replaced by a value of another kind or size
                const std::size_t digit = out.find_first_of("0123456789", at(out.size() - 1));
                if (digit != std::string::npos) {
                    const std::size_t end = out.find_first_not_of("0123456789.e-", digit);
                    out.replace(digit, (end == std::string::npos ? out.size() : end) - digit,
                                kValues[random() % std::size(kValues)]);
                }
                break;
            }
            case 4: {  // a value nested far deeper than any file needs
                const std::size_t colon = out.find(':', at(out.size() - 1));
                if (colon != std::string::npos) {
                    const int depth = std::uniform_int_distribution<int>(30, 5000)(random);
                    out.insert(colon + 1, std::string(static_cast<std::size_t>(depth), '['));
                }
                break;
            }
            case 5: {  // a stretch removed
                const std::size_t from = at(out.size() - 1);
                out.erase(from, std::min<std::size_t>(out.size() - from, at(200)));
                break;
            }
            default: {  // a stretch repeated
                const std::size_t from = at(out.size() - 1);
                out.insert(from, out.substr(from, at(300)));
                break;
            }
        }
    }
    return out;
}

// Feeds `count` mutations of the sources to `load`, which answers whether the input was read and
// adds the refusal's message when it was not.
void fuzz(const std::vector<std::string>& sources, unsigned seed,
          const std::function<bool(const std::string&, std::string&)>& load) {
    std::mt19937 random(seed);
    engine::Log::setEcho(false);
    int accepted = 0;
    for (int k = 0; k < kMutationsPerLoader; ++k) {
        const std::string input = mutate(sources[static_cast<std::size_t>(k) % sources.size()], random);
        std::string message;
        try {
            if (load(input, message)) {
                ++accepted;
            } else {
                EXPECT_FALSE(message.empty()) << "mutation " << k << " refused without a message";
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << "mutation " << k << " threw: " << e.what();
        }
        if (k % 200 == 0) {
            engine::Log::clear();
        }
    }
    engine::Log::clear();
    std::printf("%d of %d mutations read, the rest refused\n", accepted, kMutationsPerLoader);
    // Some damage leaves a file readable (a digit changed within range): both answers are seen.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, kMutationsPerLoader);
}

const nlohmann::json& section(const nlohmann::json& doc, const char* name) {
    static const nlohmann::json empty = nlohmann::json::object();
    return doc.is_object() && doc.contains(name) && doc[name].is_object() ? doc[name] : empty;
}

TEST(ContentFuzz, GameJson) {
    fuzz({readText(dataDir() / "game.json")}, 13, [](const std::string& text, std::string& message) {
        const engine::JsonRead read = engine::parseJson(text);
        message = read.error;
        const nlohmann::json& doc = read.value;
        // Every section falls back to its defaults; what comes out is always playable.
        const game::LevelSettings levels = game::readLevelSettings(section(doc, "level"));
        EXPECT_EQ(levels.leveltime.size(), static_cast<std::size_t>(game::kLevelCount));
        EXPECT_EQ(levels.Levels.size(), static_cast<std::size_t>(game::kLevelCount));
        for (float t : levels.leveltime) {
            EXPECT_TRUE(std::isfinite(t) && t > 0.0f) << t;
        }
        const game::GarageSettings garage = game::readGarageSettings(section(doc, "garage"));
        EXPECT_TRUE(std::isfinite(garage.suspension.min) && garage.suspension.min < garage.suspension.max);
        game::readMenuSceneData(section(doc, "menu"));
        game::readLayoutSceneData(section(doc, "controls"));
        game::readGameplaySceneData(section(doc, "level"));
        return read.ok() && doc.is_object();
    });
}

TEST(ContentFuzz, CarsJson) {
    fuzz({readText(dataDir() / "cars.json")}, 17, [](const std::string& text, std::string& message) {
        const engine::JsonRead read = engine::parseJson(text);
        if (!read.ok()) {
            message = read.error;
            return false;
        }
        const vehicle::CarTableRead cars = vehicle::readCarTable(read.value, "cars.json");
        for (const vehicle::CarSettings& c : cars.cars) {
            EXPECT_TRUE(!cars.ok() || (std::isfinite(c.mass) && c.mass > 0.0f && std::isfinite(c.dragCoefficient)));
        }
        message = cars.errors.empty() ? "" : cars.errors.front();
        return cars.ok();
    });
}

TEST(ContentFuzz, CourseFiles) {
    std::vector<std::string> courses;
    for (int level = 1; level <= game::kLevelCount; ++level) {
        courses.push_back(readText(game::courseFile(level)));
    }
    fuzz(courses, 19, [](const std::string& text, std::string& message) {
        const engine::JsonRead read = engine::parseJson(text);
        if (!read.ok()) {
            message = read.error;
            return false;
        }
        const game::CourseLoad load = game::parseCourse(read.value, "levels/fuzz.json");
        EXPECT_NE(load.ok(), !load.errors.empty());
        message = load.errorText();
        return load.ok();
    });
}

}  // namespace
