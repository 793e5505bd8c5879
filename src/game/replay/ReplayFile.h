// ReplayFile: the .skyreplay binary format (docs/replays.md): writing, reading, checking.
#pragma once

#include "game/replay/Replay.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

inline constexpr std::uint16_t kReplayFormatVersion = 1;

// The file's bytes for `replay`, checksum included.
std::vector<std::uint8_t> encodeReplay(const Replay& replay);

// The replay in `bytes`; nothing, with `error` saying why, when the bytes are not a whole,
// unchanged replay of a version this game reads.
std::optional<Replay> decodeReplay(const std::vector<std::uint8_t>& bytes, std::string& error);

// Writes through a temporary file beside `path` and a rename, so a crash never leaves half a file.
bool writeReplayFile(const std::filesystem::path& path, const Replay& replay, std::string& error);
std::optional<Replay> readReplayFile(const std::filesystem::path& path, std::string& error);

}  // namespace game
