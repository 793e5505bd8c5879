// The program started in a window as a player starts it (under xvfb-run): the level files are read
// on a worker beside SDL's video and the boot runs while the window is made, and the menu it
// builds in the background still shows every level's title.
#include "ProgramOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

TEST(WindowedStart, TheBootBuildsTheMenuFromTheLevelsReadBesideTheWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        FAIL() << "xvfb-run is missing: the windowed tests need it (scripts/install-deps.sh installs xvfb)";
    }
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("skyramp-windowed-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // Its own cache folder (shader programs), and a display number of its own. No leak check in
    // the child: Mesa's software driver and the sound libraries it unloads keep a few allocations
    // past exit that are not ours (the headless tests cover our own code under LeakSanitizer).
    const std::string command = "printf 'waitscene 1\\ntext MainMenu/LevelMap/Level1/Record/Name\\n"
                                "text MainMenu/LevelMap/Level10/Record/Name\\nquit\\n' | LSAN_OPTIONS=detect_leaks=0 XDG_CACHE_HOME=" +
                                (home / "cache").string() + " xvfb-run -a -n " + std::to_string(500 + getpid() % 20000) +
                                " -s '-screen 0 1280x720x24' " + SKYRAMP_BINARY + " --profile " +
                                (home / "profile.db").string() + " --script - 2>/dev/null";
    ProgramOutput run;
    for (int attempt = 0; attempt < 3; ++attempt) {  // a start that lost its display number to another run is retried
        run = runCommand(command);
        if (run.out.find("\"cmd\":\"waitscene 1\"") != std::string::npos) {
            break;
        }
        sleep(1);
    }
    std::filesystem::remove_all(home);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find(R"({"cmd":"waitscene 1","result":{"frames":)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("result":"Harbour Hop")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("result":"Skyramp Summit")"), std::string::npos) << run.out;
}
