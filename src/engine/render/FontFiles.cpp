/*
 * Prefers the copy of a font installed beside the program; without a program folder or such a
 * regular file it returns the system path, unchecked.
 */
#include "engine/render/FontFiles.h"

#include <system_error>

namespace engine {

std::filesystem::path fontFile(const std::filesystem::path& systemFont, const std::filesystem::path& programFolder) {
    if (!programFolder.empty()) {
        const std::filesystem::path installed =
            programFolder.parent_path() / "share" / "skyramp" / "fonts" / systemFont.filename();
        std::error_code error;
        if (std::filesystem::is_regular_file(installed, error)) {
            return installed;
        }
    }
    return systemFont;
}

}  // namespace engine
