// Tests of engine::KeyValueStore opening bad files: damaged, foreign, unreadable, read-only or locked
// profiles are kept aside or left untouched, and the game still starts with a profile.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/FaultVfs.h"
#include "engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::KeyValueStore;
using engine::KeyValueStoreSettings;
using engine::Log;
using storetest::KeyValueStoreTest;
using storetest::faultySettings;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines the store logged since the test began.
std::vector<std::string> storeLines() {
    std::vector<std::string> out;
    for (const std::string& line : Log::lines()) {
        if (line.rfind("[store]", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

// --- opening bad files -------------------------------------------------------------------------

// Checks that `bytes` at the profile's place are kept aside, logged, and a fresh profile started.
// The copies set aside, without the journal files that went with them.
std::vector<fs::path> asideCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const fs::path& p : storetest::filesStartingWith(dir, "profile.db.corrupt-")) {
        const std::string name = p.filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (!companion) {
            out.push_back(p);
        }
    }
    return out;
}

void expectSetAsideAndFreshStart(const fs::path& dir, const fs::path& file) {
    auto aside = asideCopies(dir);
    ASSERT_EQ(aside.size(), 1u);
    const std::string asideName = aside[0].filename().string();
    // profile.db.corrupt-YYYYMMDD-HHMMSS
    EXPECT_EQ(asideName.size(), std::string("profile.db.corrupt-20240101-120000").size()) << asideName;
    auto lines = storeLines();
    bool logged = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("moved it to") != std::string::npos && line.find(asideName) != std::string::npos &&
               line.find("started a fresh profile") != std::string::npos;
    });
    EXPECT_TRUE(logged) << "no log line names " << asideName;
    EXPECT_EQ(storetest::integrityCheck(file), "ok");
}

TEST_F(KeyValueStoreTest, AFileOfGarbageIsKeptAsideAndAFreshProfileStarts) {
    const std::string garbage = "this is not a database, it is a note about coins: 1000000\n";
    writeFile(file, garbage);
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.readInt("coins"), 0);
        store.writeInt("coins", 10);
    }
    expectSetAsideAndFreshStart(dir.path(), file);
    auto aside = asideCopies(dir.path());
    EXPECT_EQ(readFile(aside.at(0)), garbage);  // untouched
    EXPECT_EQ(KeyValueStore(file).readInt("coins"), 10);
}

TEST_F(KeyValueStoreTest, ADatabaseWithADamagedBodyIsKeptAside) {
    {
        KeyValueStore store(file);
        for (int i = 0; i < 2000; ++i) {
            store.writeText("key" + std::to_string(i), std::string(100, 'x'));
        }
    }
    // Keep SQLite's header, scribble over the pages behind it.
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 20000u);
    for (std::size_t i = 4096; i < bytes.size(); i += 7) {
        bytes[i] = static_cast<char>(i * 31);
    }
    writeFile(file, bytes);
    Log::clear();
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.contains("key1"));
    }
    expectSetAsideAndFreshStart(dir.path(), file);
}

TEST_F(KeyValueStoreTest, ATruncatedDatabaseIsKeptAside) {
    {
        KeyValueStore store(file);
        for (int i = 0; i < 2000; ++i) {
            store.writeText("key" + std::to_string(i), std::string(100, 'y'));
        }
    }
    fs::resize_file(file, fs::file_size(file) / 2);
    Log::clear();
    { KeyValueStore store(file); }
    expectSetAsideAndFreshStart(dir.path(), file);
}

TEST_F(KeyValueStoreTest, AForeignDatabaseWithAnotherProfileTableIsKeptAside) {
    ASSERT_TRUE(storetest::execSql(file, "CREATE TABLE profile(name TEXT, score INTEGER);"
                                         "INSERT INTO profile VALUES('someone', 3);"));
    { KeyValueStore store(file); }
    expectSetAsideAndFreshStart(dir.path(), file);
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsAnEmptyProfile) {
    writeFile(file, "");
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.isPersistent());
        store.writeInt("coins", 3);
    }
    EXPECT_TRUE(storetest::filesStartingWith(dir.path(), "profile.db.corrupt-").empty());
    EXPECT_EQ(KeyValueStore(file).readInt("coins"), 3);
}

TEST_F(KeyValueStoreTest, AStaleWriteAheadLogMovesAsideWithItsDatabase) {
    writeFile(file, std::string(8192, '\x5a'));
    writeFile(dir / "profile.db-wal", "old log");
    { KeyValueStore store(file); }
    auto aside = storetest::filesStartingWith(dir.path(), "profile.db.corrupt-");
    ASSERT_GE(aside.size(), 2u);
    EXPECT_EQ(readFile(aside[0]), std::string(8192, '\x5a'));
    // Beside it under the name SQLite looks for, so the copy opens with its log.
    EXPECT_EQ(readFile(aside[0].string() + "-wal"), "old log");
    EXPECT_FALSE(fs::exists(dir / "profile.db-wal"));
}

TEST_F(KeyValueStoreTest, SettingAsideNeverReplacesAnEarlierCopy) {
    // Occupy the names of this second and the next few, so the store must find a free one.
    std::vector<fs::path> occupied;
    for (int s = 0; s < 3; ++s) {
        std::time_t t = std::time(nullptr) + s;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        occupied.push_back(dir / (std::string("profile.db.corrupt-") + stamp));
        writeFile(occupied.back(), "earlier copy");
    }
    writeFile(file, "garbage one");
    { KeyValueStore store(file); }
    writeFile(file, "garbage two");
    { KeyValueStore store(file); }

    for (const fs::path& p : occupied) {
        EXPECT_EQ(readFile(p), "earlier copy") << p;
    }
    auto aside = asideCopies(dir.path());
    ASSERT_EQ(aside.size(), occupied.size() + 2);
    int one = 0;
    int two = 0;
    for (const fs::path& p : aside) {
        one += readFile(p) == "garbage one";
        two += readFile(p) == "garbage two";
    }
    EXPECT_EQ(one, 1);
    EXPECT_EQ(two, 1);
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsLeftWhereItIs) {
    storetest::FaultScope faults;
    {
        KeyValueStore store(file);
        store.writeInt("coins", 5);
    }
    const std::string before = readFile(file);
    // Root reads every file: there the seam refuses the open as the kernel does for anyone else.
    fs::permissions(file, fs::perms::none);
    faults->openMain = SQLITE_CANTOPEN;
    {
        KeyValueStore store(file, faultySettings());
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.readInt("coins"), 0);
        store.writeInt("coins", 1);
        EXPECT_FALSE(store.retriesSaving()) << "memory lacks the file's keys; saving would overwrite them";
        EXPECT_NE(store.saveTrouble(), "");
    }
    EXPECT_TRUE(asideCopies(dir.path()).empty());
    EXPECT_TRUE(Log::contains("left it untouched"));
    faults->clear();
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(KeyValueStore(file).readInt("coins"), 5);
}

TEST_F(KeyValueStoreTest, AProfileThatCannotBeCreatedLivesInMemory) {
    // A plain file where the folder should be: no user, root included, can create the profile there.
    writeFile(dir / "blocker", "x");
    KeyValueStore store(dir / "blocker" / "skyramp" / "profile.db");
    EXPECT_FALSE(store.isPersistent());
    store.writeInt("coins", 4);
    EXPECT_EQ(store.readInt("coins"), 4);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(Log::contains("playing on in memory"));
    EXPECT_EQ(readFile(dir / "blocker"), "x");
}

TEST_F(KeyValueStoreTest, AReadOnlyFolderLeavesTheProfileInMemory) {
    storetest::FaultScope faults;
    fs::path folder = dir / "ro";
    fs::create_directories(folder);
    // Root writes into read-only folders: there the seam refuses to create files, as the kernel would.
    auto makeReadOnly = [&] {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        faults->openNew = SQLITE_CANTOPEN;
    };
    makeReadOnly();
    {
        KeyValueStore store(folder / "profile.db", faultySettings());
        EXPECT_FALSE(store.isPersistent());
        store.writeInt("coins", 4);
        EXPECT_EQ(store.readInt("coins"), 4);
        EXPECT_TRUE(Log::contains("playing on in memory"));
    }
    EXPECT_FALSE(fs::exists(folder / "profile.db"));
    // A good profile in a folder that became read-only: WAL cannot make its files, the keys still count.
    faults->clear();
    fs::permissions(folder, fs::perms::owner_all);
    {
        KeyValueStore store(folder / "profile.db");
        store.writeInt("coins", 9);
    }
    makeReadOnly();
    faults->openNew = SQLITE_READONLY_DIRECTORY;
    Log::clear();
    {
        KeyValueStore store(folder / "profile.db", faultySettings());
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.readInt("coins"), 9);
    }
    EXPECT_TRUE(Log::contains("cannot be written"));
    EXPECT_TRUE(asideCopies(folder).empty());
}

TEST_F(KeyValueStoreTest, AReadOnlyProfileIsReadAndLeftUntouched) {
    storetest::FaultScope faults;
    {
        KeyValueStore store(file);
        store.writeInt("coins", 12);
    }
    fs::permissions(file, fs::perms::owner_read);
    faults->readOnly = true;  // root writes into read-only files; the seam opens it read-only
    {
        KeyValueStore store(file, faultySettings());
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.readInt("coins"), 12);
        store.writeInt("coins", 13);
        EXPECT_EQ(store.readInt("coins"), 13);
    }
    EXPECT_TRUE(Log::contains("cannot be written"));
    EXPECT_TRUE(asideCopies(dir.path()).empty());
    faults->clear();
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(KeyValueStore(file).readInt("coins"), 12);
}

TEST_F(KeyValueStoreTest, AProfileLockedByAnotherProcessIsLeftUntouched) {
    {
        KeyValueStore store(file);
        store.writeInt("coins", 8);
    }
    // An exclusive lock in rollback-journal mode keeps every other connection out, as a second running
    // game or a sqlite3 session with a pending write would.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        KeyValueStoreSettings settings;
        settings.busyTimeout = milliseconds(50);
        KeyValueStore store(file, settings);
        EXPECT_FALSE(store.isPersistent());
        store.writeInt("coins", 1);
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(storetest::filesStartingWith(dir.path(), "profile.db.corrupt-").empty());
    EXPECT_TRUE(Log::contains("left it untouched"));
    EXPECT_EQ(KeyValueStore(file).readInt("coins"), 8);
}

}  // namespace
