// Screenshots are written completely or not at all: full disks, unwritable places and odd targets.
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The seed is fixed, so equal sizes give equal bytes on each run. The cast comes first so that the
// product is computed in size_t.
std::vector<std::uint8_t> picture(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    // Noise compresses badly, so a large picture really is many bytes on disk.
    std::uint32_t x = 12345;
    for (auto& b : rgba) {
        // Unsigned arithmetic wraps by definition. The top byte is taken because the low bits of
        // such a generator repeat after short periods.
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return rgba;
}

// A file that cannot be opened reads as an empty string.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder that lives as long as the object; its destructor also runs when an ASSERT
// leaves the test early. The process id keeps parallel test processes apart, but two objects in
// one process would share the same path.
struct ShotFolder {
    fs::path dir = fs::path(testing::TempDir()) / ("skyramp_png_" + std::to_string(::getpid()));
    ShotFolder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ShotFolder() { fs::remove_all(dir); }
    // Directory order is unspecified, so compare the result directly only when at most one name is
    // expected.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            out.push_back(e.path().filename().string());
        }
        return out;
    }
};

}  // namespace

TEST(PngWriter, AFullDeviceRefusesThePicture) {
    // Opening this device succeeds; each write to it then fails with ENOSPC.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string error;
    EXPECT_FALSE(engine::writePngTo(fd, 8, 8, picture(8, 8), error));
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    ::close(fd);
    // A pipe takes every byte.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Nobody reads while this writes, so the picture has to be small enough for the pipe's buffer
    // or the call would block.
    EXPECT_TRUE(engine::writePngTo(ends[1], 2, 2, picture(2, 2), error)) << error;
    char magic[4] = {};
    ASSERT_EQ(::read(ends[0], magic, 4), 4);
    // A PNG signature starts with a non-letter byte, hence the + 1.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(PngWriter, RefusesPlacesItCannotWriteAndLeavesThemAsTheyWere) {
    ShotFolder folder;
    const auto pixels = picture(4, 3);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {"/no/such/folder/shot.png", "a folder that does not exist"},
        {"/proc/skyramp_shot.png", "a folder nobody can create files in, root neither"},
        {"/dev/full", "a device: never replaced, and it takes no bytes"},
        {folder.dir.string(), "a folder in the file's place"},
        {folder.dir.string() + "/", "no file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error;
        EXPECT_FALSE(engine::writePng(c.path, 4, 3, pixels, error));
        EXPECT_FALSE(error.empty());
    }
    // Replacing the target by renaming a finished file over it would have turned the device into a
    // regular file.
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_directory(folder.dir));
    EXPECT_TRUE(folder.names().empty());
}

// A disk that fills up during the write (here a file size limit, which fails write() the same
// way) keeps the previous picture whole and leaves no temporary behind.
TEST(PngWriter, AWriteCutShortKeepsThePreviousFileWhole) {
    ShotFolder folder;
    const fs::path shot = folder.dir / "shot.png";
    std::string error;
    ASSERT_TRUE(engine::writePng(shot.string(), 16, 16, picture(16, 16), error)) << error;
    const std::string before = contents(shot);
    ASSERT_GT(before.size(), 100u);

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process; when it is ignored, write() returns an error
    // instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit drops, so it can be raised again without privileges. The noise picture
    // holds 262,144 raw bytes, far over 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = engine::writePng(shot.string(), 256, 256, picture(256, 256), error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are process-wide, so both are restored before the first expectation can
    // report anything.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(wrote);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(contents(shot), before);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"shot.png"});
    // And with room again, the new picture replaces the old one.
    ASSERT_TRUE(engine::writePng(shot.string(), 256, 256, picture(256, 256), error)) << error;
    EXPECT_GT(contents(shot).size(), 200000u);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"shot.png"});
}
