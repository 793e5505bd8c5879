// ProgramFolder: the folder of the running program, where an installed copy finds its files.
#pragma once

#include <filesystem>

namespace engine {

// The folder that holds the running executable (from /proc/self/exe), or empty when the system
// does not say. Files are found relative to it so that an installed tree can be moved as a whole.
std::filesystem::path programFolder();

}  // namespace engine
