// KeyBindings: which keyboard keys drive each driving action and pause, retry and the camera.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Input;
}

namespace vehicle {

// The actions a player can put on keys of their choice, in the order the table lists them.
enum class KeyAction {
    Gas,
    Brake,
    SteerLeft,
    SteerRight,
    Handbrake,
    Nitro,
    Camera,
    CameraDistance,
    LookBack,
    Headlights,
    Pause,
    Retry,
};
inline constexpr int kKeyActionCount = 12;
// What a pad button's name starts with, as engine::Input names them.
inline constexpr std::string_view kPadPrefix = "pad:";

// Key names are the window's (SDL's) names, "Up", "W", "Left Shift", and the pad's buttons with
// kPadPrefix, "pad:start" (the pad's triggers and stick are axes and stay fixed); names compare
// without regard to case, so "w" and "W" are one key. No key drives two actions: a key that drives one action
// and also another would make a rebound steer also brake, which the player never asked for.
class KeyBindings {
public:
    using Keys = std::vector<std::string>;

    // The keys the game has always used.
    KeyBindings();
    static const KeyBindings& defaults();

    // "gas", "brake", "left", "right", "handbrake", "nitro", "camera", "distance", "lookback",
    // "headlights", "pause", "retry": the console's and the profile's names.
    static std::string_view actionName(KeyAction action);
    static std::optional<KeyAction> actionNamed(std::string_view name);

    const Keys& keys(KeyAction action) const { return keys_[index(action)]; }
    // Whether `key` names a pad button (kPadPrefix) rather than a keyboard key.
    static bool isPadKey(std::string_view key);
    // The action `key` drives, if any.
    std::optional<KeyAction> actionOf(std::string_view key) const;

    // Puts `action` on `key` alone among the keys of its device (keyboard or pad). Refused, with nothing changed, when another action holds the
    // key or the name cannot be stored; returns the reason then, an empty string when bound.
    std::string bind(KeyAction action, std::string_view key);
    // Back to the default keys.
    void reset() { *this = defaults(); }

    // Whether a key of `action` is down, went down this frame, or either.
    bool held(const engine::Input& input, KeyAction action) const;
    bool pressed(const engine::Input& input, KeyAction action) const;
    bool heldOrTapped(const engine::Input& input, KeyAction action) const;

    // "gas=Up,W;brake=Down,S;...": every action, in table order.
    std::string text() const;
    // Reads text(): entries that name no action, hold no key or take a key already used stay out
    // (their names go to `rejected`), and every action they leave without keys gets its default
    // keys that are still free.
    static KeyBindings fromText(std::string_view text, std::vector<std::string>* rejected = nullptr);

    bool operator==(const KeyBindings&) const = default;

private:
    static std::size_t index(KeyAction action) { return static_cast<std::size_t>(action); }
    std::array<Keys, kKeyActionCount> keys_;
};

}  // namespace vehicle
