/*
 * Finds the data folder by testing an ordered list of candidates for a game.json.
 */
#include "game/settings/DataFolder.h"

#include <system_error>

namespace game {

std::vector<std::filesystem::path> dataFolderCandidates(const std::filesystem::path& programFolder,
                                                        const std::filesystem::path& installedData) {
    std::vector<std::filesystem::path> candidates;
    // With an empty program folder, "data" would be relative to the working directory, so both
    // program-based places are left out.
    if (!programFolder.empty()) {
        candidates.push_back(programFolder / "data");
        candidates.push_back(programFolder.parent_path() / "share" / "skyramp" / "data");
    }
    candidates.push_back(installedData);
    return candidates;
}

std::filesystem::path findDataFolder(const std::filesystem::path& programFolder,
                                     const std::filesystem::path& installedData) {
    for (const std::filesystem::path& candidate : dataFolderCandidates(programFolder, installedData)) {
        // The error_code overload does not throw; a candidate that cannot be examined counts as
        // missing and the search goes on.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate / "game.json", error)) {
            return candidate;
        }
    }
    return installedData;
}

}  // namespace game
