// ProfileStore: the game's persistent profile, a thin static face over the engine's store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Every operation works on engine::KeyValueStore::current(): the profile file the host installed, or
// an in-memory store when none is installed (tests, tools), so a call never fails. Writes are seen at
// once by every later read and saved in the background; the game never asks for a save. Keys are
// case-sensitive; the key families are formed by ProfileKeys.
class ProfileStore {
public:
    // The stored integer, or the default when the key is absent or holds another type.
    static std::int32_t readInt(std::string_view key, std::int32_t defaultValue = 0);
    static void writeInt(std::string_view key, std::int32_t value);
    // The stored float, or the default when the key is absent or holds another type.
    static float readFloat(std::string_view key, float defaultValue = 0.0f);
    static void writeFloat(std::string_view key, float value);
    // Whether the key is present, whatever its type.
    static bool contains(std::string_view key);
    // The stored text; empty when absent (the one caller, the daily reward, asks `contains` first).
    static std::string readText(std::string_view key);
    static void writeText(std::string_view key, std::string_view text);

    // One sentence for the home panel while the profile is not being saved (a full disk, a read-only
    // file), saying what happens to the player's progress; empty while saving works.
    static std::string saveNotice();
};

}  // namespace game
