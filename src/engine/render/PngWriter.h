// PngWriter: writes RGBA pixel rows to a PNG file (screenshots); no GL needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba`: width × height × 4 bytes, top row first. False with `error` set on a bad size or a
// file that cannot be written completely (full disk, unwritable folder, no such folder). The
// picture goes to a temporary file next to `path` that is renamed over it once every byte is
// on disk, so a failed write never leaves a cut-off PNG under the asked-for name; only a regular
// file (or no file) at `path` is replaced.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

// Writes the PNG to an open file descriptor, to its last byte; false with `error` set when the
// descriptor refuses any of it (ENOSPC on a full disk). The descriptor stays open.
bool writePngTo(int fd, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace engine
