// The garage's fixed tables: collider radii by car and tyre size, paint colors, rim style names.
#include "game/garage/GarageTables.h"
#include "game/settings/GameSettings.h"
#include "game/settings/GarageSettings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using game::frontColliderRadius;
using game::rearColliderRadius;

// Both axles share one case list because front and rear differ only for some cars and only at some
// sizes. An empty optional stands for "no radius known", which is a normal answer and not an
// error.
TEST(GarageTables, ColliderRadiusByCarAndTyreSizeAtEveryBound) {
    struct Case {
        int car;
        float v;
        std::optional<float> front, rear;
        const char* why;
    };
    // A size on the border of two intervals belongs to just one of them, and which one depends on
    // car and axle. At 1.1 car 1 gives 0.40 on both axles, while car 2 gives 0.35 in front and
    // 0.42 at the rear. Moving a border to its neighbour breaks a row here.
    const std::vector<Case> cases{
        {1, 1.0f, 0.35f, 0.35f, "car 1, lowest size"},
        {1, 1.1f, 0.40f, 0.40f, "car 1 opens its second interval at 1.1, front and rear alike"},
        {1, 1.2f, 0.45f, 0.45f, "car 1 at 1.2"},
        {1, 1.25f, 0.45f, 0.45f, "car 1 mid third interval"},
        {1, 1.3f, 0.45f, 0.45f, "1.3 closes the third interval"},
        {1, 1.35f, 0.52f, 0.52f, "car 1 fourth interval"},
        {1, 1.4f, 0.52f, 0.52f, "1.4 is inside"},
        {2, 1.1f, 0.35f, 0.42f, "cars 2-6 front close the first interval at 1.1; the rear opens the second"},
        {2, 1.2f, 0.42f, 0.47f, "and at 1.2 the same"},
        {5, 1.1f, 0.35f, 0.42f, "car 5 shares car 2's row"},
        {5, 1.4f, 0.55f, 0.55f, "car 5 biggest"},
        {3, 1.1f, 0.33f, 0.40f, "car 3"},
        {3, 1.2f, 0.40f, 0.45f, "car 3 at 1.2"},
        {4, 1.3f, 0.45f, 0.45f, "car 4 at 1.3"},
        {4, 1.35f, 0.50f, 0.50f, "car 4 at 1.35"},
        {6, 1.0f, 0.33f, 0.33f, "car 6 shares car 4's row"},
        {6, 1.15f, 0.40f, 0.40f, "car 6 second interval"},
        {1, 0.9f, std::nullopt, std::nullopt, "below the tables"},
        {1, 1.5f, std::nullopt, std::nullopt, "above the tables"},
        {1, 0.99999f, std::nullopt, std::nullopt, "just below 1.0"},
        {7, 1.2f, std::nullopt, std::nullopt, "cars 7 to 10 have no row"},
        {10, 1.0f, std::nullopt, std::nullopt, "car 10"},
        {0, 1.0f, std::nullopt, std::nullopt, "no car selected yet"},
    };
    for (const Case& c : cases) {
        // The optionals are compared exactly, with no tolerance: two empty ones are equal, and a
        // radius must be the very float written in the case.
        EXPECT_EQ(frontColliderRadius(c.car, c.v), c.front) << c.why << " (front, car " << c.car << ", " << c.v << ")";
        EXPECT_EQ(rearColliderRadius(c.car, c.v), c.rear) << c.why << " (rear, car " << c.car << ", " << c.v << ")";
    }
}

TEST(GarageTables, PaintNamesAreExactAndTheBodyAndRimTablesDiffer) {
    // Alpha is part of the match and is not uniform across the table: teal carries 0 and grey 155.
    EXPECT_EQ(game::bodyPaintColor("teal"), game::colorFromBytes(5, 77, 77, 0));
    EXPECT_EQ(game::bodyPaintColor("grey"), game::colorFromBytes(128, 128, 128, 155));
    EXPECT_EQ(game::rimPaintColor("maroon"), game::colorFromBytes(222, 0, 0, 255));
    // The same names, other colors on the rims.
    EXPECT_EQ(game::bodyPaintColor("olive"), game::colorFromBytes(58, 58, 0, 0));
    EXPECT_EQ(game::rimPaintColor("olive"), game::colorFromBytes(255, 255, 0, 255));
    EXPECT_EQ(game::bodyPaintColor("orange"), game::colorFromBytes(255, 101, 0, 255));
    EXPECT_EQ(game::rimPaintColor("orange"), game::colorFromBytes(161, 63, 0, 255));
    // The engine's standard yellow as fractions.
    const glm::vec4 yellow = *game::bodyPaintColor("yellow");
    // These are 235/255 and 4/255, so a yellow of plain 1, 1, 0 would fail.
    EXPECT_FLOAT_EQ(yellow.g, 0.92156863f);
    EXPECT_FLOAT_EQ(yellow.b, 0.01568627f);
    // The lookup neither folds case nor trims, and it knows one spelling of grey. "default" is no
    // entry either: the garage's ChangeColor and ChangeColorDisk handle that word themselves.
    for (const char* wrong : {"Red", "RED", "red ", "", "default", "gray", "Teal"}) {
        EXPECT_FALSE(game::bodyPaintColor(wrong)) << '"' << wrong << '"';
        EXPECT_FALSE(game::rimPaintColor(wrong)) << '"' << wrong << '"';
    }
}

TEST(GarageTables, RimStyleNames) {
    // Names count from one and numbers from zero, so "three" gives 2. "default" is a second name
    // for style 0, and a digit such as "3" is not a name.
    const std::vector<std::pair<const char*, std::optional<int>>> cases{
        {"one", 0}, {"two", 1}, {"three", 2}, {"four", 3}, {"five", 4}, {"six", 5}, {"seven", 6},
        {"default", 0}, {"Three", std::nullopt}, {"eight", std::nullopt}, {"3", std::nullopt}, {"", std::nullopt}};
    for (const auto& [name, style] : cases) {
        EXPECT_EQ(game::rimStyleNumber(name), style) << '"' << name << '"';
    }
}

TEST(GarageSettings, ShippedSettingsCoverTheRadiusTablesAndGiveEveryCarADefault) {
    engine::Log::setEcho(false);
    // The log is shared by the whole process, so lines left by an earlier test would fail the
    // emptiness check.
    engine::Log::clear();
    const game::GarageSettings data = game::readGarageSettings(game::gameSection("garage"));
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(engine::Log::lines().empty()) << engine::Log::lines().front();
    // The slider's range must match the sizes the radius tables cover, 1.0 to 1.4; beyond it a
    // lookup gives no radius.
    EXPECT_FLOAT_EQ(data.wheelScale.min, 1.0f);
    EXPECT_FLOAT_EQ(data.wheelScale.max, 1.4f);
    EXPECT_LT(data.suspension.min, data.suspension.max);
    // The garage's own tables for cars 1-6 and 1-7; the rest the showroom's designed paint.
    EXPECT_EQ(data.bodyDefault[1], game::colorFromBytes(2, 65, 101, 0));
    EXPECT_EQ(data.rimDefault[3], game::colorFromBytes(106, 106, 106, 255));
    EXPECT_NE(data.bodyDefault[7], data.bodyDefault[8]);
}

TEST(GarageSettings, DamagedSettingsKeepTheirBuiltInValuesAndAreLogged) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    // A default-constructed object holds the built-in values and serves as the yardstick below.
    const game::GarageSettings built;
    // Each key is damaged in its own way: a short list with a three-part color, a string in place
    // of a list, a minimum above its maximum, a missing start, bare numbers as specs, and an
    // engine step of 5.
    const auto section = nlohmann::json::parse(R"({
        "bodyDefault": [[1, 2, 3]],
        "rimDefault": "white",
        "suspension": {"min": 0.5, "max": 0.2, "start": 0.3},
        "wheelScale": {"min": 1.0, "max": 1.4},
        "specs": [1, 2],
        "upgradeSteps": {"engine": 5}
    })");
    const game::GarageSettings data = game::readGarageSettings(section);
    EXPECT_EQ(data.bodyDefault, built.bodyDefault);
    EXPECT_EQ(data.rimDefault, built.rimDefault);
    EXPECT_FLOAT_EQ(data.suspension.min, built.suspension.min);
    EXPECT_FLOAT_EQ(data.wheelScale.start, built.wheelScale.start);
    EXPECT_FLOAT_EQ(data.upgradeSteps.engine, built.upgradeSteps.engine);
    // Six damaged keys give at least one line each; a key may log more than one.
    EXPECT_GE(engine::Log::lines().size(), 6u);
}
