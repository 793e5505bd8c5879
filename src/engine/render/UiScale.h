// UiScale: how large the UI is drawn: the player's scale against the one the display's DPI calls for.
#pragma once

namespace engine {

// UI scales are factors: 1 is the UI at its own 1280x720 pixels on a 96 dpi display.
inline constexpr float kMinUiScale = 0.75f;
inline constexpr float kMaxUiScale = 2.0f;
inline constexpr float kReferenceDpi = 96.0f;

// The scale a display of `dpi` dots per inch calls for: dpi / 96, kept within the player's range;
// 1 when the display does not say (0, negative or not a number).
float autoUiScale(float dpi);

// The share of the largest UI that fits the window (0..1] that `chosen` (a factor; 0 or less:
// auto) draws on a display of `dpi`. The UI is laid out in a fixed 1280x720 space that already
// fills the window at the automatic scale, so a choice below it shrinks the UI (centered) in
// proportion, and one above it stays at the window's size: nothing is ever drawn off screen.
float uiScaleShare(float chosen, float dpi);

}  // namespace engine
