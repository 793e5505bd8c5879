// engine::readJsonFile and parseJson: what takes a content file's place is refused without
// reading it, and a text past the caps is refused before it is parsed.
#include "engine/core/JsonFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives every test its own folder, named with the process id so that test programs running at the
// same time do not share one. SetUp and TearDown frame each test, so the next one starts with an
// empty folder again.
class JsonFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skyramp-jsonfile-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the path is returned. Binary mode keeps the byte count equal to text.size(), on
        // which the size tests rely.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(JsonFiles, ARegularFileAndALinkToOneAreRead) {
    const fs::path file = write("a.json", R"({"x": [1, "]]]]"]})");
    fs::create_symlink(file, dir / "link.json");
    for (const fs::path& p : {file, dir / "link.json"}) {
        const engine::JsonRead read = engine::readJsonFile(p);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.value["x"][1], "]]]]");
    }
}

// Each returns at once: nothing waits for a FIFO's writer or reads an endless device.
TEST_F(JsonFiles, WhatIsNotARegularFileIsRefusedUnread) {
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.json");
    fs::create_symlink(dir / "folder.json", dir / "folderlink.json");
    // The folder link expects the same message as the folder: a link is judged by what it points
    // to.
    const struct {
        fs::path path;
        const char* error;
    } cases[] = {{dir / "folder.json", "is a folder, not a file"},
                 {dir / "folderlink.json", "is a folder, not a file"},
                 {dir / "fifo.json", "is a FIFO, not a file"},
                 {"/dev/zero", "is a device, not a file"},
                 {"/dev/urandom", "is a device, not a file"},
                 {dir / "absent.json", "cannot be read (No such file or directory)"}};
    for (const auto& c : cases) {
        const engine::JsonRead read = engine::readJsonFile(c.path);
        EXPECT_EQ(read.error, c.error) << c.path;
        // A refusal leaves the value null as well as setting the error.
        EXPECT_TRUE(read.value.is_null()) << c.path;
    }
}

TEST_F(JsonFiles, AFileOverTheSizeCapIsRefusedAndOneAtItIsRead) {
    const engine::JsonLimits limits{100, 64};
    // One bracket, 98 spaces and one bracket make exactly 100 bytes, which is still allowed; the
    // added space below makes 101.
    const std::string atCap = "[" + std::string(98, ' ') + "]";
    EXPECT_TRUE(engine::readJsonFile(write("cap.json", atCap), limits).ok());
    EXPECT_EQ(engine::readJsonFile(write("over.json", atCap + " "), limits).error, "is larger than 100 bytes");
    // The shipped cap: 8 MB and one byte of spaces.
    const fs::path big = write("big.json", "[]" + std::string(8u * 1024u * 1024u - 1u, ' '));
    // The text is valid JSON of 8,388,609 bytes, so nothing but its size can refuse it.
    EXPECT_EQ(engine::readJsonFile(big).error, "is larger than 8 MB");
}

TEST(JsonText, NestingPastTheCapIsRefusedAndBracketsInTextsDoNotCount) {
    const std::string deep64 = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(engine::parseJson(deep64).ok());
    // The extra pair makes 65 levels. The bracket that opens the 65th is at offset 64 counted from
    // zero, hence "at byte 64".
    const engine::JsonRead deep = engine::parseJson("[" + deep64 + "]");
    EXPECT_EQ(deep.error, "nests lists and objects deeper than 64 levels (at byte 64)");
    // A million brackets cost a scan, not a million stack frames.
    EXPECT_FALSE(engine::parseJson(std::string(1000000, '[')).ok());
    // The escaped quote does not end the text, so the brace after it is still part of the string,
    // like the 200 brackets before it.
    EXPECT_TRUE(engine::parseJson("[\"" + std::string(200, '[') + "\\\"{\"]").ok());
}

TEST(JsonText, EveryParserErrorIsAMessageAndTheLongOnesAreCut) {
    // 1e999 is well-formed but too large for a double, so the parser throws another exception type
    // than for broken syntax; both must come back as a message.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {{"{\"a\": 1e999}", "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
                 {"{\"a\": ", "not valid JSON: [json.exception.parse_error.101]"},
                 {"", "not valid JSON: [json.exception.parse_error.101]"},
                 {"[1] [2]", "not valid JSON: [json.exception.parse_error.101]"}};
    for (const auto& c : cases) {
        const engine::JsonRead read = engine::parseJson(c.text);
        // rfind from position 0 matches only at the start, so this is a prefix test; the parser's
        // own details after it may vary.
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << c.text << " -> " << read.error;
    }
    // The quote is never closed, and the parser puts the token it was reading into its message,
    // here 100,000 characters.
    const engine::JsonRead longToken = engine::parseJson("\"" + std::string(100000, 'x'));
    EXPECT_FALSE(longToken.ok());
    EXPECT_LT(longToken.error.size(), 400u);
}

}  // namespace
