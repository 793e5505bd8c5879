// UiPalette: the colors every screen of the game is drawn in, by the role each plays.
#pragma once

#include <glm/glm.hpp>

// Night-sky navy for surfaces, a warm sunset orange for actions, teal for choices; the menu, the
// garage, the layout editor and the driving screen share them so that they read as one game.
namespace game::palette {

// Surfaces, from the screen's back to the front.
inline constexpr glm::vec4 kBackdrop{0.06f, 0.08f, 0.17f, 1.0f};   // a full-screen panel's ground
inline constexpr glm::vec4 kPanel{0.10f, 0.14f, 0.27f, 0.96f};     // a box or card on the backdrop
inline constexpr glm::vec4 kCard{0.16f, 0.21f, 0.38f, 1.0f};       // a tile or row inside a panel
inline constexpr glm::vec4 kBar{0.04f, 0.06f, 0.12f, 0.55f};       // a strip across the top
inline constexpr glm::vec4 kTrack{0.02f, 0.03f, 0.08f, 0.9f};      // the groove of a slider or bar
inline constexpr glm::vec4 kGlass{0.03f, 0.05f, 0.12f, 0.62f};     // the HUD's boxes over the course
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.04f, 0.66f};         // the shade behind a dialog

// Buttons by what they do.
inline constexpr glm::vec4 kAction{1.0f, 0.55f, 0.12f, 1.0f};
inline constexpr glm::vec4 kGo{0.20f, 0.74f, 0.36f, 1.0f};
inline constexpr glm::vec4 kChoice{0.12f, 0.68f, 0.80f, 1.0f};
inline constexpr glm::vec4 kQuiet{0.28f, 0.33f, 0.52f, 1.0f};
inline constexpr glm::vec4 kDanger{0.86f, 0.22f, 0.25f, 1.0f};

// Highlights: coins, titles, marks; the nitro meter; the driving controls' faces.
inline constexpr glm::vec4 kGold{1.0f, 0.80f, 0.22f, 1.0f};
inline constexpr glm::vec4 kNitro{0.25f, 0.62f, 1.0f, 1.0f};
inline constexpr glm::vec4 kControl{1.0f, 1.0f, 1.0f, 0.55f};

// Text: on dark surfaces, secondary lines, and on light faces.
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSoftText{0.75f, 0.80f, 0.95f, 1.0f};
inline constexpr glm::vec4 kInk{0.08f, 0.10f, 0.20f, 1.0f};

// A color without its see-through: for surfaces stacked on each other that must hide what lies beneath.
constexpr glm::vec4 opaque(glm::vec4 c) { return {c.r, c.g, c.b, 1.0f}; }

}  // namespace game::palette
