// GarageTables: the garage's fixed tables: paint colors by name, rim style names, the wheel
// collider radius that goes with a tyre size, and the four upgrade kinds.
#pragma once

#include "game/profile/ProfileKeys.h"

#include <glm/vec4.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace game {

inline constexpr int kGarageCarCount = 10;  // car numbers 1..10
inline constexpr int kRimStyles = 7;        // rim styles 0..6

// A color from bytes red, green, blue, alpha, each divided by 255 (the form every paint table uses).
glm::vec4 colorFromBytes(int r, int g, int b, int a);

// The body paint and rim paint tables. Names compare exactly, case included; "default" is not in
// them (it depends on the car) and, like any other name outside them, gives nothing. The same
// name means different colors on the body and on the rims.
std::optional<glm::vec4> bodyPaintColor(std::string_view name);
std::optional<glm::vec4> rimPaintColor(std::string_view name);

// "one" .. "seven" -> 0 .. 6, "default" -> 0; anything else gives nothing.
std::optional<int> rimStyleNumber(std::string_view name);

// The wheel collider radius, m, for car `carNumber` (1..10) with its wheel scale slider at `v`.
// Only cars 1 to 6 have radii, for v from 1.0 to 1.4; at a bound shared by two intervals the
// lower interval wins, except that the front rows of cars 2 to 6 close their first two intervals
// at the top, so front and rear differ there at 1.1 and 1.2.
std::optional<float> frontColliderRadius(int carNumber, float v);
std::optional<float> rearColliderRadius(int carNumber, float v);

// The four upgrade kinds in row order (engine, nitro, handling, speed): the profile key family and
// the row of the upgrade panel.
struct UpgradeKind {
    ProfileKeys::Upgrade upgrade;
    int row;                 // child number of the row under the panel's rows object
    std::string_view title;  // the row's caption
};
inline constexpr std::array<UpgradeKind, 4> kUpgradeKinds{{
    {ProfileKeys::Upgrade::Engine, 0, "ENGINE"},
    {ProfileKeys::Upgrade::Nitro, 1, "NITRO"},
    {ProfileKeys::Upgrade::Handle, 2, "HANDLING"},
    {ProfileKeys::Upgrade::Speed, 3, "SPEED"},
}};
inline constexpr int kMaxUpgradeLevel = 10;
inline constexpr int kUpgradePriceStep = 1000;  // coins added to a kind's price per level bought

}  // namespace game
