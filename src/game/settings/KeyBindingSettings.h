// KeyBindingSettings: the player's driving keys kept in the profile and applied to the engine.
#pragma once

#include "vehicle/KeyBindings.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// What the profile holds: no value gives the defaults; damaged entries give their actions' default
// keys, with a log line naming each.
vehicle::KeyBindings storedKeyBindings();
void storeKeyBindings(const vehicle::KeyBindings& keys);
// Puts the stored keys on the engine (its DrivingState), at start.
void applyStoredKeyBindings(engine::Engine& engine);

// Binds the action named `actionName` to `key` on the engine and stores the result. Returns the
// refusal (no such action, or the key's), or an empty string when done.
std::string rebindKey(engine::Engine& engine, std::string_view actionName, std::string_view key);
// Puts the default keys back on the engine and in the profile.
void resetKeyBindings(engine::Engine& engine);

}  // namespace game
