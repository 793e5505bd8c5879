// FontFiles: which font file the UI loads, the copy installed with the program or the system's.
#pragma once

#include <filesystem>

namespace engine {

// The font installed beside the program (<program folder>/../share/skyramp/fonts/<file name of
// systemFont>) when it is there, else `systemFont` itself (the distribution's package path).
std::filesystem::path fontFile(const std::filesystem::path& systemFont, const std::filesystem::path& programFolder);

}  // namespace engine
