// The game run on a data folder with one damaged content file: it starts and plays a level, and the
// log names the file and what is wrong with it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// One way to spoil a file and the log text expected for it. The name becomes part of the test's
// name and of the folder's, so it must be unique and made of letters and digits.
struct Damage {
    const char* name;
    const char* file;  // under the data folder
    std::function<void(const fs::path&)> apply;
    std::string logged;
};

// Whatever stands at the path is removed first, so the text goes into a new file. The unnamed
// stream closes at the end of its statement, so the file is complete on return.
void writeText(const fs::path& p, const std::string& text) {
    fs::remove_all(p);
    std::ofstream(p, std::ios::binary) << text;
}

// Replaces the first `from` in the file with `to`.
std::function<void(const fs::path&)> edit(std::string from, std::string to) {
    // The strings are captured by copy, because the function runs long after edit() has returned.
    return [from, to](const fs::path& p) {
        std::ifstream in(p);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find(from);
        // Without this a change in the shipped file would leave it undamaged. A failure returns
        // from this function only: the test is marked failed but still runs the game.
        ASSERT_NE(at, std::string::npos) << from;
        writeText(p, text.replace(at, from.size(), to));
    };
}
std::function<void(const fs::path&)> text(std::string t) {
    return [t](const fs::path& p) { writeText(p, t); };
}
void folder(const fs::path& p) {
    fs::remove_all(p);
    fs::create_directories(p / "inside");
}
void fifo(const fs::path& p) {
    fs::remove_all(p);
    // Opening a FIFO for reading blocks until someone writes to it, so a loader that opened the
    // file before checking its kind would hang until the timeout in run().
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
}
void endlessDevice(const fs::path& p) {
    fs::remove_all(p);
    // Reading through the link never reaches an end of file. Removing the copy later deletes the
    // link and not the device it points to.
    fs::create_symlink("/dev/zero", p);
}
// An empty object followed by 9 MB of spaces is still valid JSON, so only its size, above the
// limit of 8 MB, can get it refused.
void oversize(const fs::path& p) { writeText(p, "{}" + std::string(9u * 1024u * 1024u, ' ')); }
// The 100000 brackets are balanced, so the text is valid JSON and only its depth, far above 64, is
// wrong. Code that recursed once per level could run out of stack on it.
void deep(const fs::path& p) { writeText(p, "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"); }

// A copy of the shipped data folder, removed with the fixture; the profile goes to a folder of its own.
struct DataCopy {
    explicit DataCopy(const std::string& name)
        : dir(fs::temp_directory_path() / ("skyramp-damaged-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::copy(fs::path(SKYRAMP_TEST_DIR) / "../data", dir, fs::copy_options::recursive);
        fs::create_directories(dir / "home");
    }
    // The folder belongs to this object alone. A DataCopy must not be copied, since the first of
    // the two to be destroyed would delete the folder under the other.
    ~DataCopy() { fs::remove_all(dir); }

    // Runs the game on the copy; its exit status and everything it wrote.
    std::pair<int, std::string> run(const std::string& args) const {
        // Both output streams are merged, because callers search the log and the command answers
        // in one text. A run that hangs is ended after 120 s and reports a failing status.
        const std::string command = "SKYRAMP_DATA_DIR=" + dir.string() + " XDG_DATA_HOME=" + (dir / "home").string() +
                                    " timeout 120 " + SKYRAMP_BINARY + " " + args + " 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return {-1, out};
        }
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            out += buffer.data();
        }
        // This is the raw wait status, which callers take apart with WIFEXITED and WEXITSTATUS; -1
        // above means that the command could not be started.
        return {pclose(pipe), out};
    }
    fs::path dir;
};

class DamagedContent : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedContent, TheGameStartsAndTheLogNamesTheFile) {
    const Damage& d = GetParam();
    const DataCopy data(d.name);
    d.apply(data.dir / d.file);
    // Level 1 is played in each case, while the damaged course is level 3, so the level under test
    // has its own file intact.
    const auto [status, out] = data.run("--headless --level 1 --frames 120");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << out;
    EXPECT_NE(out.find(d.logged), std::string::npos) << out;
    // The level played stays playable: the built-in values of a refused file agree with the courses.
    EXPECT_EQ(out.find("level 1 is not registered"), std::string::npos) << out;
    // Level 2 must be registered in each case too: one refused course does not stop the others
    // from loading.
    EXPECT_NE(out.find("level 2: \"Sunset Switchback\" registered"), std::string::npos) << out;
}

// On the level map a refused course's tile says it cannot be played, and a tap on it starts nothing.
TEST(DamagedContentMap, ARefusedCourseShowsAsUnplayableAndCannotBeStarted) {
    const DataCopy data("map");
    fifo(data.dir / "levels" / "03.json");
    // The script pauses a second after its clicks so that the next screen is up before its objects
    // are named. The pause after the tap on Level3 also gives a wrongly started level time to show
    // in levelNo and scene.
    std::ofstream(data.dir / "script.txt") << "set levels int 5\nwaitscene 1\nclick MainMenu/Home/Play\nseconds 1\n"
                                              "click MainMenu/Showroom/Select\nseconds 1\nclick MainMenu/Mode/Career\n"
                                              "seconds 1\nactive MainMenu/LevelMap/Level3/Unplayable\n"
                                              "active MainMenu/LevelMap/Level2/Unplayable\n"
                                              "click MainMenu/LevelMap/Level3\nseconds 1\nvalue levelNo\nscene\nquit\n";
    const auto [status, out] = data.run("--headless --script " + (data.dir / "script.txt").string());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find(R"({"cmd":"active MainMenu/LevelMap/Level3/Unplayable","result":true})"), std::string::npos) << out;
    // On a playable tile the object is not there to be found, so the command answers an error and
    // not false.
    EXPECT_NE(out.find(R"("cmd":"active MainMenu/LevelMap/Level2/Unplayable","error")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"({"cmd":"value levelNo","result":0})"), std::string::npos) << out;
    EXPECT_NE(out.find(R"({"cmd":"scene","result":{"index":1)"), std::string::npos) << out;
}

const std::string kDeepLog = "nests lists and objects deeper than 64 levels";

// The edits keep the JSON valid where a single field is under test: "radius": 40 would become
// "radius": "wide", "x": 40, with the old number moved to a spare field. 1e999 does not fit a
// double and fails in the parser, while 1e300 fits and is refused by the range check. Adding two
// names to the ten levels gives the 12 that the log reports.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedContent,
    ::testing::Values(
        Damage{"GameBadJson", "game.json", text("{\"level\": "), "game.json: not valid JSON"},
        Damage{"GameWrongType", "game.json", edit("\"leveltime\": [60,", "\"leveltime\": [\"sixty\","),
               "game.json: level.leveltime[0] = \"sixty\" is not a valid entry; using the built-in list"},
        Damage{"GameTimeOutOfRange", "game.json", edit("\"leveltime\": [60,", "\"leveltime\": [-60,"),
               "game.json: level.leveltime[0] = -60 is not a valid entry"},
        Damage{"GameTooManyLevels", "game.json", edit("\"Levels\": [", "\"Levels\": [\"Course11\", \"Course12\", "),
               "game.json: level.Levels has 12 entries, but there are only 10 levels"},
        Damage{"GameHugeNumber", "game.json", edit("\"leveltime\": [60,", "\"leveltime\": [1e999,"),
               "game.json: not valid JSON: [json.exception.out_of_range.406] number overflow"},
        Damage{"GameFolder", "game.json", folder, "game.json: is a folder, not a file"},
        Damage{"GameFifo", "game.json", fifo, "game.json: is a FIFO, not a file"},
        Damage{"CarsWrongType", "cars.json", edit("\"mass\": 980", "\"mass\": \"heavy\""),
               "cars.json: car 0 field 'mass' is not a number"},
        Damage{"CarsOutOfRange", "cars.json", edit("\"dragCoefficient\": 0.34", "\"dragCoefficient\": 1e300"),
               "cars.json: car 0 field 'dragCoefficient' = 1e+300 is outside 0..20"},
        Damage{"CarsHugeNumber", "cars.json", edit("\"mass\": 980", "\"mass\": 1e999"), "cars.json: not valid JSON"},
        Damage{"CarsEndlessDevice", "cars.json", endlessDevice, "cars.json: is a device, not a file"},
        Damage{"CarsOversize", "cars.json", oversize, "cars.json: is larger than 8 MB"},
        Damage{"CarsDeep", "cars.json", deep, "cars.json: " + kDeepLog},
        Damage{"CourseBadJson", "levels/03.json", text("{\"pieces\": [}"), "levels/03.json: not valid JSON"},
        Damage{"CourseWrongType", "levels/03.json", edit("\"radius\": ", "\"radius\": \"wide\", \"x\": "),
               "level 3 is not registered and cannot be played"},
        Damage{"CourseFolder", "levels/03.json", folder, "levels/03.json: is a folder, not a file"},
        Damage{"CourseFifo", "levels/03.json", fifo, "levels/03.json: is a FIFO, not a file"},
        Damage{"CourseDeep", "levels/03.json", deep, "levels/03.json: " + kDeepLog}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
