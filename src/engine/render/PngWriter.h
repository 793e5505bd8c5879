// PngWriter: writes RGBA pixel rows to a PNG file (screenshots); no GL needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba`: width × height × 4 bytes, top row first. False with `error` set on a bad size or a
// file that cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace engine
