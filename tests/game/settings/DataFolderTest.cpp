// Where the game finds data/: beside the program, in a moved install's share/, then the configured prefix.
#include "game/settings/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root_);
        fs::create_directories(program_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A data folder is one that holds a game.json.
    static void makeData(const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / "game.json") << "{}";
    }

    const fs::path root_ = fs::temp_directory_path() / ("skyramp-data-folder-test-" + std::to_string(getpid()));
    const fs::path program_ = root_ / "prefix" / "bin";
    const fs::path shared_ = root_ / "prefix" / "share" / "skyramp" / "data";
    const fs::path configured_ = root_ / "usr" / "share" / "skyramp" / "data";
};

TEST_F(DataFolder, DataBesideTheProgramComesFirstThenTheSharedFolderThenTheConfiguredPrefix) {
    makeData(configured_);
    EXPECT_EQ(game::findDataFolder(program_, configured_), configured_);
    makeData(shared_);
    EXPECT_EQ(game::findDataFolder(program_, configured_), shared_);
    makeData(program_ / "data");
    EXPECT_EQ(game::findDataFolder(program_, configured_), program_ / "data");
}

TEST_F(DataFolder, AFolderWithoutGameJsonIsPassedOverAndNoneFoundNamesTheConfiguredPlace) {
    fs::create_directories(program_ / "data" / "levels");
    fs::create_directories(shared_);
    EXPECT_EQ(game::findDataFolder(program_, configured_), configured_);
    // A program whose folder is unknown still has the configured place.
    EXPECT_EQ(game::dataFolderCandidates({}, configured_), std::vector<fs::path>{configured_});
}

}  // namespace
