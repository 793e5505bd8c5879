// `cmake --install` to a temporary prefix: the files a desktop needs pass their validators, and the
// installed program, moved elsewhere and started from another folder, plays on its own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

CommandRun run(const std::string& command) {
    CommandRun r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        r.output.append(chunk, n);
    }
    r.exitCode = WEXITSTATUS(pclose(pipe));
    return r;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder per test holding the install prefix, removed afterwards.
class Install : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("skyramp-install-test-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        const CommandRun installed = run(std::string(SKYRAMP_CMAKE_COMMAND) + " --install " + quoted(SKYRAMP_BUILD_DIR) +
                                  " --prefix " + quoted(prefix()));
        ASSERT_EQ(installed.exitCode, 0) << installed.output;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path prefix() const { return root_ / "prefix"; }
    fs::path share() const { return prefix() / "share"; }

    fs::path root_;
};

TEST_F(Install, PutsTheProgramItsDataItsFontsAndItsDesktopFilesUnderThePrefix) {
    const std::string id = SKYRAMP_ID;
    for (const fs::path& file : {prefix() / "bin/skyramp", share() / "skyramp/data/game.json",
                                 share() / "skyramp/data/cars.json", share() / "skyramp/data/levels/10.json",
                                 share() / "skyramp/fonts/DejaVuSans.ttf", share() / "skyramp/fonts/DejaVuSans-Bold.ttf",
                                 share() / ("applications/" + id + ".desktop"),
                                 share() / ("icons/hicolor/scalable/apps/" + id + ".svg"),
                                 share() / ("metainfo/" + id + ".metainfo.xml")}) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    const CommandRun desktop = run("desktop-file-validate " + quoted(share() / ("applications/" + id + ".desktop")));
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output, "") << "desktop-file-validate warns";
    const CommandRun metainfo = run("appstreamcli validate --no-net " + quoted(share() / ("metainfo/" + id + ".metainfo.xml")));
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output;
    EXPECT_NE(readFile(share() / ("metainfo/" + id + ".metainfo.xml")).find("<release version=\"0.1.0\""),
              std::string::npos) << "the build fills in the version";
}

// The width and height a PNG's header gives (zero for a file that is no PNG).
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(signature, signature + 8, head)) {
        return {0, 0};
    }
    auto bigEndian = [&](int at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               std::uint32_t{head[at + 3]};
    };
    return {bigEndian(16), bigEndian(20)};  // the IHDR chunk follows the signature
}

TEST_F(Install, PutsAPngIconAtEachStandardSize) {
    for (std::uint32_t size : {16u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = share() / ("icons/hicolor/" + folder + "/apps/" + SKYRAMP_ID + ".png");
        EXPECT_EQ(pngSize(png), std::make_pair(size, size)) << png;
    }
}

// The installed level 1 gets a title of its own, so the run's log tells which data it read; the
// prefix is then moved, so neither the source tree nor the configured prefix can be what it finds.
TEST_F(Install, TheMovedInstallRunsFromAnotherFolderOnTheInstalledData) {
    const fs::path level = share() / "skyramp/data/levels/01.json";
    std::string text = readFile(level);
    const std::string title = "\"title\": \"Harbour Hop\"";
    const std::size_t at = text.find(title);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, title.size(), "\"title\": \"Installed Harbour\"");
    std::ofstream(level) << text;

    const fs::path moved = root_ / "moved";
    fs::rename(prefix(), moved);
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path profile = root_ / "profile.db";
    const CommandRun game = run("cd " + quoted(elsewhere) + " && env -u SKYRAMP_DATA_DIR " + quoted(moved / "bin/skyramp") +
                         " --headless --frames 30 --profile " + quoted(profile));
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("level 1: \"Installed Harbour\" registered"), std::string::npos) << game.output;
    EXPECT_TRUE(fs::exists(profile)) << game.output;
}

}  // namespace
