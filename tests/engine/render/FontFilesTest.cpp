// The UI's fonts: the copy installed beside the program, else the distribution's file.
#include "engine/render/FontFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(FontFiles, TheInstalledCopyWinsOverTheSystemFontAndTheSystemFontIsTheFallback) {
    // The process id keeps test runs at the same time out of each other's directory, and the
    // removal clears what an earlier run with the same id left behind.
    const fs::path root = fs::temp_directory_path() / ("skyramp-font-files-test-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path program = root / "bin";
    const fs::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    fs::create_directories(program);
    EXPECT_EQ(engine::fontFile(system, program), system);
    EXPECT_EQ(engine::fontFile(system, {}), system);

    // The installed copy is looked up from the program's directory: root/bin leads to
    // root/share/skyramp/fonts.
    const fs::path installed = root / "share" / "skyramp" / "fonts" / "DejaVuSans.ttf";
    fs::create_directories(installed.parent_path());
    std::ofstream(installed) << "font";
    EXPECT_EQ(engine::fontFile(system, program), installed);
    // Only DejaVuSans.ttf was installed, so a font with another file name keeps its own path.
    EXPECT_EQ(engine::fontFile("/usr/share/fonts/other/Bold.ttf", program), "/usr/share/fonts/other/Bold.ttf");
    fs::remove_all(root);
}
