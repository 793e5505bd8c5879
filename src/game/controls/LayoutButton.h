// LayoutButton: the rules for reading a layout button's stored values and giving them to a button,
// shared by the editor's components and the layout in play.
#pragma once

#include <glm/vec3.hpp>

#include <string_view>

namespace engine {
class Object;
class Slider;
}  // namespace engine

namespace game::LayoutButton {

// Whether k is a layout button number, 0..11.
bool isButtonNumber(int k);

// A stored flag counts only when it reads exactly 1; anything else, absent included, is unset.
bool isFlagSet(std::string_view key);

// The player's stored position of button k ("ButtonX/Y/Z" + k) and the captured default
// ("ButtonRX/RY/RZ" + k), screen px and depth; absent coordinates read 0.
glm::vec3 storedPosition(int k);
glm::vec3 defaultPosition(int k);

// A stored number, or `fallback` (logged) when the profile holds something that is not a finite
// number there: a hand-edited NaN must never reach a slider or a control.
float storedNumber(std::string_view key, float fallback);

// The widest values a stored layout may give a control; anything outside is a damaged profile.
inline constexpr float kLayoutWidth = 1280.0f;   // UI space, px
inline constexpr float kLayoutHeight = 720.0f;
inline constexpr float kSmallestSize = 0.05f;    // scale factor; the editor's own range lies inside
inline constexpr float kLargestSize = 1.0f;

// A button's place is its object's world position: x, y in screen px and the stored depth z.
// A null button is left alone, as is a value that is not a finite number or a place outside the
// UI space (logged): a damaged profile must not throw a control off into nowhere, and the
// control keeps its designed place.
void setPosition(engine::Object* button, glm::vec3 position);
// The picture (the button's own Image) becomes white at `opacity`, 0..1; any other value is
// logged and leaves the picture as it is.
void setOpacity(engine::Object* button, float opacity);
// The button's local scale becomes (size, size, kLayoutScale); a size outside
// kSmallestSize..kLargestSize is logged and leaves the button as it is.
void setSize(engine::Object* button, float size);
// The default look: scale kLayoutScale on all three axes, picture white at kControlOpacity.
void setDefaultLook(engine::Object* button);

// Whether the layout shows the defaults after a reset (mode "Choice" not 0).
bool showsDefaults();
// The reset: every button's position, opacity and size flag cleared, so no stored value comes
// back later, and mode 2 (the defaults) until the player moves something.
void forgetLayout();
// The player moved something: back to the player's layout (mode 0). After forgetLayout only the
// values the player stores from now on count; the others stay at their defaults.
void leaveDefaults();

// Whether the player moved a layout slider away from `last`, the value last taken from it; if so
// `last` takes the new value and the layout leaves the defaults. A slider nobody moved (an editor
// opened and closed) stores nothing.
bool sliderMoved(const engine::Slider* slider, float& last);

}  // namespace game::LayoutButton
