/*
 * Moves the driving keys between the profile, where they are one text, and the engine's
 * DrivingState, which holds the set in use. Changes are made on the live set, which is then stored
 * whole. The stored keys therefore have to be applied before the first rebind, or that rebind
 * would overwrite the player's earlier choices with whatever the engine held.
 */
#include "game/settings/KeyBindingSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/DrivingState.h"

#include <vector>

namespace game {

vehicle::KeyBindings storedKeyBindings() {
    const std::string text = ProfileStore::readText(ProfileKeys::kKeyBindings);
    if (text.empty()) {
        return vehicle::KeyBindings::defaults();
    }
    std::vector<std::string> rejected;
    // `rejected` collects the entries that could not be used, so that each gets its own log line.
    vehicle::KeyBindings keys = vehicle::KeyBindings::fromText(text, &rejected);
    for (const std::string& entry : rejected) {
        engine::Log::warn("settings", "stored key binding '{}' is damaged or clashes; its action keeps its default keys", entry);
    }
    return keys;
}

void storeKeyBindings(const vehicle::KeyBindings& keys) { ProfileStore::writeText(ProfileKeys::kKeyBindings, keys.text()); }

void applyStoredKeyBindings(engine::Engine& engine) { engine.system<vehicle::DrivingState>().keys() = storedKeyBindings(); }

std::string rebindKey(engine::Engine& engine, std::string_view actionName, std::string_view key) {
    const auto action = vehicle::KeyBindings::actionNamed(actionName);
    if (!action) {
        return "no action '" + std::string(actionName) + "'";
    }
    // A reference, so bind() changes the engine's own keys.
    vehicle::KeyBindings& keys = engine.system<vehicle::DrivingState>().keys();
    std::string refusal = keys.bind(*action, key);
    // An empty refusal means success; a refused key leaves the profile unwritten.
    if (refusal.empty()) {
        storeKeyBindings(keys);
        engine::Log::info("settings", "{} bound to {}", actionName, key);
    }
    return refusal;
}

void resetKeyBindings(engine::Engine& engine) {
    vehicle::KeyBindings& keys = engine.system<vehicle::DrivingState>().keys();
    keys.reset();
    storeKeyBindings(keys);
    engine::Log::info("settings", "key bindings back to the defaults");
}

}  // namespace game
