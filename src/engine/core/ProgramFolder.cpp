/*
 * Reads the link Linux keeps for the running process; a failed read gives an empty path, not an
 * exception.
 */
#include "engine/core/ProgramFolder.h"

#include <system_error>

namespace engine {

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return program.parent_path();
}

}  // namespace engine
