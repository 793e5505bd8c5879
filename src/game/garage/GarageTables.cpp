#include "game/garage/GarageTables.h"

namespace game {
namespace {

struct NamedColor {
    std::string_view name;
    int r, g, b, a;
};

// The alpha values below 255 are part of the body table as players know it; the emission ignores them.
constexpr std::array<NamedColor, 10> kBodyPaint{{
    {"red", 255, 0, 0, 255},
    {"blue", 0, 0, 255, 255},
    {"green", 0, 255, 0, 255},
    {"yellow", 255, 235, 4, 255},
    {"orange", 255, 101, 0, 255},
    {"teal", 5, 77, 77, 0},
    {"purple", 84, 0, 84, 0},
    {"olive", 58, 58, 0, 0},
    {"maroon", 68, 0, 0, 0},
    {"grey", 128, 128, 128, 155},
}};

constexpr std::array<NamedColor, 10> kRimPaint{{
    {"red", 255, 0, 0, 255},
    {"blue", 0, 0, 255, 255},
    {"green", 0, 255, 0, 255},
    {"yellow", 255, 235, 4, 255},
    {"orange", 161, 63, 0, 255},
    {"teal", 0, 248, 248, 255},
    {"purple", 255, 0, 255, 255},
    {"olive", 255, 255, 0, 255},
    {"maroon", 222, 0, 0, 255},
    {"grey", 128, 128, 128, 155},
}};

std::optional<glm::vec4> lookUp(const std::array<NamedColor, 10>& table, std::string_view name) {
    for (const NamedColor& c : table) {
        if (c.name == name) {
            return colorFromBytes(c.r, c.g, c.b, c.a);
        }
    }
    return std::nullopt;
}

// Radii of the four tyre sizes of one row of cars, smallest first, m.
struct RadiusRow {
    std::array<int, 3> cars;  // car numbers of the row, 0 for none
    std::array<float, 4> radius;
};
constexpr std::array<RadiusRow, 4> kRadiusRows{{
    {{1, 0, 0}, {0.35f, 0.40f, 0.45f, 0.52f}},
    {{2, 5, 0}, {0.35f, 0.42f, 0.47f, 0.55f}},
    {{3, 0, 0}, {0.33f, 0.40f, 0.45f, 0.50f}},
    {{4, 6, 0}, {0.33f, 0.40f, 0.45f, 0.50f}},
}};

const RadiusRow* rowOf(int carNumber) {
    for (const RadiusRow& row : kRadiusRows) {
        for (int car : row.cars) {
            if (car != 0 && car == carNumber) {
                return &row;
            }
        }
    }
    return nullptr;
}

// Which of the four sizes v falls in, with the bounds as single-precision values. `closedTop`
// closes the first two intervals at their top bound instead of their bottom one.
std::optional<int> sizeInterval(float v, bool closedTop) {
    if (closedTop) {
        if (1.0f <= v && v <= 1.1f) return 0;
        if (1.1f < v && v <= 1.2f) return 1;
        if (1.2f < v && v <= 1.3f) return 2;
    } else {
        if (1.0f <= v && v < 1.1f) return 0;
        if (1.1f <= v && v < 1.2f) return 1;
        if (1.2f <= v && v <= 1.3f) return 2;
    }
    if (1.3f < v && v <= 1.4f) return 3;
    return std::nullopt;
}

std::optional<float> radiusFor(int carNumber, float v, bool front) {
    const RadiusRow* row = rowOf(carNumber);
    if (row == nullptr) {
        return std::nullopt;
    }
    const std::optional<int> k = sizeInterval(v, front && carNumber != 1);
    if (!k) {
        return std::nullopt;
    }
    return row->radius[static_cast<std::size_t>(*k)];
}

}  // namespace

glm::vec4 colorFromBytes(int r, int g, int b, int a) {
    return glm::vec4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) / 255.0f;
}

std::optional<glm::vec4> bodyPaintColor(std::string_view name) { return lookUp(kBodyPaint, name); }
std::optional<glm::vec4> rimPaintColor(std::string_view name) { return lookUp(kRimPaint, name); }

std::optional<int> rimStyleNumber(std::string_view name) {
    static constexpr std::array<std::string_view, kRimStyles> kNames{"one", "two", "three", "four", "five", "six", "seven"};
    for (std::size_t s = 0; s < kNames.size(); ++s) {
        if (kNames[s] == name) {
            return static_cast<int>(s);
        }
    }
    if (name == "default") {
        return 0;
    }
    return std::nullopt;
}

std::optional<float> frontColliderRadius(int carNumber, float v) { return radiusFor(carNumber, v, true); }
std::optional<float> rearColliderRadius(int carNumber, float v) { return radiusFor(carNumber, v, false); }

}  // namespace game
