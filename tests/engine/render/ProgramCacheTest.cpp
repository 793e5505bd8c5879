// The shader program cache: entries round-trip, and any file that is not exactly one entry of
// the asked key (short, foreign, stale, padded) is a miss; under a real GL driver a refused
// binary falls back to compiling.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/WindowHost.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ProgramCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

// The folder is removed but not created again, so storing the first entry has to work from a path
// that does not exist yet.
std::filesystem::path freshFolder(const std::string& name) {
    const auto dir = std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next load reads it.
void writeAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(ProgramCache, StoresAndLoadsAnEntryKeyedByDriverAndSources) {
    const auto dir = freshFolder("program-cache");
    const engine::ProgramCache cache(dir);
    const std::uint64_t key = engine::ProgramCache::key("llvmpipe|4.5", "vertex", "fragment");
    EXPECT_NE(key, engine::ProgramCache::key("llvmpipe|4.6", "vertex", "fragment"));
    EXPECT_NE(key, engine::ProgramCache::key("llvmpipe|4.5", "vertex", "fragment2"));
    // Both triples join to "abc", so the key must also depend on where one string ends and the
    // next begins.
    EXPECT_NE(engine::ProgramCache::key("ab", "c", ""), engine::ProgramCache::key("a", "bc", ""));

    EXPECT_FALSE(cache.load("lit", key)) << "nothing stored yet";
    const engine::ProgramBinary binary{.format = 0x1234, .data = {1, 2, 3, 4, 5, 6, 7}};
    ASSERT_TRUE(cache.store("lit", key, binary));
    const auto back = cache.load("lit", key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, binary.format);
    EXPECT_EQ(back->data, binary.data);
    // The name counts as well as the key: the same key under another name is a miss.
    EXPECT_FALSE(cache.load("sky", key));
    cache.forget("lit", key);
    EXPECT_FALSE(cache.load("lit", key));
    std::filesystem::remove_all(dir);
}

// Damages one stored entry in several ways, each starting from the same good bytes, and expects
// load to report a miss rather than return partial data.
TEST(ProgramCache, AnyDamagedFileIsAMiss) {
    const auto dir = freshFolder("program-cache-bad");
    const engine::ProgramCache cache(dir);
    const std::uint64_t key = 42;
    ASSERT_TRUE(cache.store("lit", key, engine::ProgramBinary{.format = 7, .data = std::vector<std::uint8_t>(100, 9)}));
    const auto path = cache.pathFor("lit", key);
    const std::string good = readAll(path);
    // Each change takes its string by value, so `good` stays intact from case to case. The offsets
    // follow the entry's layout: the magic at 0, the key from 8, and the size in the bytes up to
    // 23, just before the body. The last case claims far more than the 100 bytes that follow.
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damage = {
        {"empty", [](std::string) { return std::string(); }},
        {"header only, cut", [](std::string s) { return s.substr(0, 10); }},
        {"body cut short", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"bytes after the body", [](std::string s) { return s + "x"; }},
        {"foreign magic", [](std::string s) { s[0] = 'X'; return s; }},
        {"another key", [](std::string s) { s[8] ^= 1; return s; }},
        {"size says huge", [](std::string s) { s[20] = s[21] = s[22] = s[23] = '\xff'; return s; }},
    };
    for (const auto& [what, change] : damage) {
        SCOPED_TRACE(what);
        writeAll(path, change(good));
        EXPECT_FALSE(cache.load("lit", key));
    }
    // Loading the good bytes from the same path shows that the misses came from the damage and not
    // from the path or the key.
    writeAll(path, good);
    EXPECT_TRUE(cache.load("lit", key)) << "the undamaged file still loads";
    EXPECT_FALSE(engine::ProgramCache({}).load("lit", key)) << "an empty folder turns the cache off";
    std::filesystem::remove_all(dir);
}

// Run only by WindowSmoke (WindowSmokeTest.cpp) inside xvfb-run.
TEST(DISABLED_WindowChild, ABadProgramCacheFallsBackToCompiling) {
    const auto dir = freshFolder("program-cache-gl");
    // Both runs open their window with the same options and cache folder, so the second finds what
    // the first one stored.
    const auto open = [&dir](engine::Engine& e) {
        auto host = std::make_unique<engine::WindowHost>(
            e, engine::WindowOptions{.width = 320, .height = 240, .vsync = false, .pauseOnFocusLoss = false,
                                     .sound = false, .shaderCacheFolder = dir});
        return host;
    };
    {
        // The first run fills the cache. The block then destroys the host before the engine it
        // refers to, and the second run has only the files on disk to start from.
        engine::Engine e;
        auto host = open(e);
        ASSERT_TRUE(host->create());
    }
    std::vector<std::filesystem::path> entries;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        entries.push_back(f.path());
    }
    if (entries.empty()) {
        GTEST_SKIP() << "this driver offers no program binaries";
    }
    // Every entry keeps its header but gets a body the driver cannot take.
    for (const auto& p : entries) {
        std::string bytes = readAll(p);
        // The 24 header bytes still match in magic, key and size, so the entry passes the cache's
        // own checks and it is the driver that has to refuse it.
        std::fill(bytes.begin() + 24, bytes.end(), '\x5a');
        writeAll(p, bytes);
    }
    // Drops the first run's messages, so the search below can only find one from the second run.
    engine::Log::clear();
    engine::Engine e;
    auto host = open(e);
    ASSERT_TRUE(host->create()) << "a bad cache must not stop the window";
    EXPECT_TRUE(engine::Log::contains("refused by the driver; compiling it again"));
    EXPECT_EQ(host->renderer()->checkErrors(), 0) << "the refused binaries left GL errors behind";
    // Drawing frames exercises the programs that were compiled in place of the refused ones.
    ASSERT_TRUE(host->runFrames(2));
    // The programs compiled instead were stored again in place of the bad ones.
    for (const auto& p : entries) {
        const std::string bytes = readAll(p);
        ASSERT_GT(bytes.size(), 24u);
        // One body byte that differs from the filler is enough to show that the entry was written
        // again.
        EXPECT_NE(bytes.find_first_not_of('\x5a', 24), std::string::npos) << p;
    }
    std::filesystem::remove_all(dir);
}
