/*
 * Forwards each read and write to whichever store is current at the moment of the call. Nothing is
 * cached here, so swapping the current store, as ProfileSandbox does, redirects the calls that
 * follow.
 */
#include "game/profile/ProfileStore.h"

#include "engine/store/KeyValueStore.h"

#include <fmt/format.h>

namespace game {

std::int32_t ProfileStore::readInt(std::string_view key, std::int32_t defaultValue) {
    return engine::KeyValueStore::current().readInt(key, defaultValue);
}

void ProfileStore::writeInt(std::string_view key, std::int32_t value) {
    engine::KeyValueStore::current().writeInt(key, value);
}

float ProfileStore::readFloat(std::string_view key, float defaultValue) {
    return engine::KeyValueStore::current().readFloat(key, defaultValue);
}

void ProfileStore::writeFloat(std::string_view key, float value) {
    engine::KeyValueStore::current().writeFloat(key, value);
}

bool ProfileStore::contains(std::string_view key) {
    return engine::KeyValueStore::current().contains(key);
}

std::string ProfileStore::readText(std::string_view key) {
    return engine::KeyValueStore::current().readText(key);
}

void ProfileStore::writeText(std::string_view key, std::string_view text) {
    engine::KeyValueStore::current().writeText(key, text);
}

// The store's trouble text decides the result: an empty text gives an empty notice.
std::string ProfileStore::saveNotice() {
    const engine::KeyValueStore& store = engine::KeyValueStore::current();
    const std::string trouble = store.saveTrouble();
    if (trouble.empty()) {
        return {};
    }
    // With the trouble "disk full" and a store that retries, this reads "Profile could not be
    // saved: disk full. Progress is kept in memory and saved when possible."
    return fmt::format("Profile could not be saved: {}. Progress is kept in memory{}.", trouble,
                       store.retriesSaving() ? " and saved when possible" : " for this run");
}

}  // namespace game
