// DataFolder: where the game looks for its data folder (game.json, cars.json, levels/).
#pragma once

#include <filesystem>
#include <vector>

namespace game {

// The places tried, in order: data/ beside the program (the build tree links it there),
// <program folder>/../share/skyramp/data (an installed tree, wherever it was moved), then the
// folder of the configured install prefix.
std::vector<std::filesystem::path> dataFolderCandidates(const std::filesystem::path& programFolder,
                                                        const std::filesystem::path& installedData);

// The first candidate holding a game.json; when none does, the installed folder, so that the
// messages about missing files name the place an installed copy expects.
std::filesystem::path findDataFolder(const std::filesystem::path& programFolder,
                                     const std::filesystem::path& installedData);

}  // namespace game
