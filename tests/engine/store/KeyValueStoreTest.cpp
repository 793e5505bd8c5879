// Tests of engine::KeyValueStore: values and types, persistence, saving without flush(), opening bad files.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <thread>

namespace {

using engine::KeyValueStore;
using engine::KeyValueStoreSettings;
using engine::Log;
using engine::StoredType;
using storetest::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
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

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }
    TempDir dir;
    fs::path file = dir / "profile.db";
};

// --- values and types --------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, AbsentKeysReadTheirDefaults) {
    KeyValueStore store(file);
    EXPECT_EQ(store.readInt("coins"), 0);
    EXPECT_EQ(store.readInt("coins", 7), 7);
    EXPECT_EQ(store.readFloat("ButtonX00"), 0.0f);
    EXPECT_EQ(store.readFloat("t3", 0.5f), 0.5f);
    EXPECT_EQ(store.readText("SavedDate"), "");
    EXPECT_EQ(store.readText("SavedDate", "never"), "never");
    EXPECT_FALSE(store.contains("SavedDate"));
    EXPECT_FALSE(store.typeOf("coins").has_value());
    EXPECT_TRUE(store.keys().empty());
}

TEST_F(KeyValueStoreTest, WritesAreVisibleAtOnce) {
    KeyValueStore store(file);
    store.writeInt("coins", 2150);
    EXPECT_EQ(store.readInt("coins"), 2150);
    store.writeFloat("Music", 0.25f);
    EXPECT_EQ(store.readFloat("Music"), 0.25f);
    store.writeText("SavedDate", "2024-03-01 17:05:09");
    EXPECT_TRUE(store.contains("SavedDate"));
    EXPECT_EQ(store.readText("SavedDate"), "2024-03-01 17:05:09");
    store.writeInt("coins", -150);
    EXPECT_EQ(store.readInt("coins"), -150);
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    KeyValueStore store(file);
    store.writeInt("coins", 5);
    EXPECT_FALSE(store.contains("Coins"));
    EXPECT_EQ(store.readInt("Coins"), 0);
    store.writeInt("Coins", 9);
    EXPECT_EQ(store.readInt("coins"), 5);
    EXPECT_EQ(store.readInt("Coins"), 9);
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheReadersDefault) {
    KeyValueStore store(file);
    store.writeInt("coins", 40);
    store.writeFloat("Music", 0.5f);
    store.writeText("SavedDate", "12");
    // The table: key, stored type, each reader, expected
    EXPECT_EQ(store.readFloat("coins"), 0.0f);
    EXPECT_EQ(store.readFloat("coins", 3.0f), 3.0f);
    EXPECT_EQ(store.readText("coins"), "");
    EXPECT_EQ(store.readInt("Music"), 0);
    EXPECT_EQ(store.readInt("Music", -1), -1);
    EXPECT_EQ(store.readText("Music", "x"), "x");
    EXPECT_EQ(store.readInt("SavedDate"), 0);
    EXPECT_EQ(store.readFloat("SavedDate"), 0.0f);
    EXPECT_TRUE(store.contains("coins"));
    EXPECT_EQ(store.typeOf("coins"), StoredType::Int);
    EXPECT_EQ(store.typeOf("Music"), StoredType::Float);
    EXPECT_EQ(store.typeOf("SavedDate"), StoredType::Text);
}

TEST_F(KeyValueStoreTest, AWriteOfAnotherTypeReplacesTheType) {
    {
        KeyValueStore store(file);
        store.writeInt("Choice", 2);
        store.writeFloat("Choice", 2.0f);
        EXPECT_EQ(store.readInt("Choice"), 0);
        EXPECT_EQ(store.readFloat("Choice"), 2.0f);
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.typeOf("Choice"), StoredType::Float);
    EXPECT_EQ(reopened.readFloat("Choice"), 2.0f);
}

TEST_F(KeyValueStoreTest, WritingAFreshKeyWithTheDefaultValueStoresIt) {
    {
        KeyValueStore store(file);
        store.writeInt("load", 0);
        store.writeFloat("Rewards", 0.0f);
        store.writeText("empty", "");
        EXPECT_TRUE(store.contains("load"));
    }
    KeyValueStore reopened(file);
    EXPECT_TRUE(reopened.contains("load"));
    EXPECT_TRUE(reopened.contains("Rewards"));
    EXPECT_TRUE(reopened.contains("empty"));
}

TEST_F(KeyValueStoreTest, ListsItsKeysSorted) {
    KeyValueStore store(file);
    store.writeInt("b", 1);
    store.writeFloat("a", 1);
    store.writeText("C", "1");
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"C", "a", "b"}));
}

// --- persistence -------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, EveryValueSurvivesAReopenExactly) {
    const std::string nul("a\0b", 3);
    const float tiny = std::numeric_limits<float>::denorm_min();
    {
        KeyValueStore store(file);
        ASSERT_TRUE(store.isPersistent());
        store.writeInt("coins", 123456);
        store.writeInt("min", std::numeric_limits<std::int32_t>::min());
        store.writeInt("max", std::numeric_limits<std::int32_t>::max());
        store.writeFloat("F_Collider", 0.3536373f);
        store.writeFloat("negZero", -0.0f);
        store.writeFloat("tiny", tiny);
        store.writeFloat("inf", std::numeric_limits<float>::infinity());
        store.writeFloat("third", 1.0f / 3.0f);
        store.writeText("SavedDate", "2024-03-01 17:05:09");
        store.writeText("unicode", "Straße — ドライブ");
        store.writeText("nul", nul);
        store.writeText("", "the empty key");
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.readInt("coins"), 123456);
    EXPECT_EQ(store.readInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.readInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.readFloat("F_Collider"), 0.3536373f);
    EXPECT_TRUE(std::signbit(store.readFloat("negZero", 1.0f)));
    EXPECT_EQ(store.readFloat("tiny"), tiny);
    EXPECT_EQ(store.readFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.readFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store.readText("SavedDate"), "2024-03-01 17:05:09");
    EXPECT_EQ(store.readText("unicode"), "Straße — ドライブ");
    EXPECT_EQ(store.readText("nul"), nul);
    EXPECT_EQ(store.readText(""), "the empty key");
    EXPECT_EQ(store.keys().size(), 12u);
}

TEST_F(KeyValueStoreTest, CreatesMissingParentFolders) {
    fs::path deep = dir / "a/b/c/profile.db";
    {
        KeyValueStore store(deep);
        EXPECT_TRUE(store.isPersistent());
        store.writeInt("coins", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_EQ(KeyValueStore(deep).readInt("coins"), 1);
}

TEST_F(KeyValueStoreTest, TheFileIsOneTableOneRowPerKey) {
    {
        KeyValueStore store(file);
        store.writeInt("coins", 250);
        store.writeInt("coins", 300);
        store.writeFloat("Music", 0.75f);
        store.writeText("SavedDate", "soon");
        ASSERT_TRUE(store.flush());
        auto rows = storetest::readTable(file);
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(rows->size(), 3u);
        EXPECT_EQ(rows->at("coins").type, "int");
        EXPECT_EQ(rows->at("coins").valueType, "integer");
        EXPECT_EQ(rows->at("coins").text, "300");
        EXPECT_EQ(rows->at("Music").type, "float");
        EXPECT_EQ(rows->at("Music").valueType, "real");
        EXPECT_EQ(rows->at("Music").number, 0.75);
        EXPECT_EQ(rows->at("SavedDate").type, "text");
        EXPECT_EQ(rows->at("SavedDate").valueType, "text");
        EXPECT_EQ(rows->at("SavedDate").text, "soon");
    }
    // A clean close folds the write-ahead log back into the one file.
    EXPECT_FALSE(fs::exists(dir / "profile.db-wal"));
}

TEST_F(KeyValueStoreTest, TheDestructorCommitsWritesMadeJustBefore) {
    {
        // A long commit delay: only the final commit of the destructor can have saved these.
        KeyValueStoreSettings slow;
        slow.commitDelay = milliseconds(60'000);
        KeyValueStore store(file, slow);
        for (int i = 0; i < 100; ++i) {
            store.writeInt(std::string("k").append(std::to_string(i)), i);
        }
    }
    auto rows = storetest::readTable(file);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 100u);
    EXPECT_EQ(rows->at("k99").text, "99");
}

TEST_F(KeyValueStoreTest, FlushCommitsAtOnce) {
    KeyValueStoreSettings slow;
    slow.commitDelay = milliseconds(60'000);
    KeyValueStore store(file, slow);
    store.writeInt("coins", 77);
    auto start = Clock::now();
    EXPECT_TRUE(store.flush());
    // Not a speed check: a flush that sat out the minute-long delay would take 60 s.
    EXPECT_LT(Clock::now() - start, milliseconds(10'000));
    auto rows = storetest::readTable(file);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->at("coins").text, "77");
    EXPECT_TRUE(store.flush());  // nothing pending: returns at once, still fine
}

TEST_F(KeyValueStoreTest, RowsOfUnknownTypeAreIgnoredAndKept) {
    {
        KeyValueStore store(file);
        store.writeInt("coins", 5);
    }
    ASSERT_TRUE(storetest::execSql(file, "INSERT INTO profile VALUES('odd', 'blob', x'00ff')"));
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.readInt("coins"), 5);
        EXPECT_FALSE(store.contains("odd"));
        store.writeInt("coins", 6);
    }
    EXPECT_TRUE(Log::contains("ignored 1 rows"));
    auto rows = storetest::readTable(file);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->count("odd"), 1u);
    EXPECT_EQ(rows->at("coins").text, "6");
}

TEST_F(KeyValueStoreTest, RowsEditedWithTheSqliteToolAreRead) {
    ASSERT_TRUE(storetest::execSql(
        file,
        "CREATE TABLE profile(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO profile VALUES('coins', 'int', 99999), ('Music', 'float', 0.5), ('SavedDate', 'text', 'x');"
        "INSERT INTO profile VALUES('huge', 'int', 99999999999);"));
    KeyValueStore store(file);
    EXPECT_EQ(store.readInt("coins"), 99999);
    EXPECT_EQ(store.readFloat("Music"), 0.5f);
    EXPECT_EQ(store.readText("SavedDate"), "x");
    EXPECT_EQ(store.readInt("huge"), std::numeric_limits<std::int32_t>::max());  // clamped, not wrapped
}

// --- saving without flush() and the frame's path ------------------------------------------------

// Not a speed goal (bench_store measures the commit latency): only the point past which a write that
// never reached the file counts as lost rather than slow.
constexpr auto kEventually = milliseconds(5000);

TEST_F(KeyValueStoreTest, TheSequencesCountChangesAndCommitsOnly) {
    KeyValueStoreSettings slow;
    slow.commitDelay = milliseconds(60'000);
    KeyValueStore store(file, slow);
    EXPECT_EQ(store.writeSequence(), 0u);
    store.writeInt("coins", 5);
    store.writeFloat("Music", 0.5f);
    store.writeInt("coins", 5);  // unchanged: no number, nothing to commit
    EXPECT_EQ(store.writeSequence(), 2u);
    // The writer waits out its long delay: nothing may be reported before the commit.
    EXPECT_EQ(store.committedSequence(), 0u);
    EXPECT_FALSE(store.waitForCommit(1, milliseconds(20)));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.committedSequence(), 2u);
    EXPECT_TRUE(store.waitForCommit(2, milliseconds(0)));

    KeyValueStore memoryOnly{fs::path{}};
    memoryOnly.writeInt("coins", 1);
    EXPECT_EQ(memoryOnly.writeSequence(), 1u);
    EXPECT_EQ(memoryOnly.committedSequence(), 0u);
    EXPECT_FALSE(memoryOnly.waitForCommit(1, milliseconds(0)));
}

TEST_F(KeyValueStoreTest, WritesAreCommittedWithoutFlush) {
    KeyValueStore store(file);
    for (int trial = 0; trial < 5; ++trial) {
        store.writeInt("coins", 1000 + trial);
        ASSERT_TRUE(store.waitForCommit(store.writeSequence(), kEventually)) << "write " << trial;
        // Reported committed means another connection sees it.
        auto rows = storetest::readTable(file);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(rows->at("coins").text, std::to_string(1000 + trial));
    }
}

TEST_F(KeyValueStoreTest, A500KeyBurstIsCommittedWholeWithoutFlush) {
    KeyValueStore store(file);
    for (int i = 0; i < 500; ++i) {
        store.writeFloat("key" + std::to_string(i), static_cast<float>(i));
    }
    ASSERT_TRUE(store.waitForCommit(store.writeSequence(), kEventually));
    auto rows = storetest::readTable(file);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 500u);
    EXPECT_EQ(rows->at("key0").number, 0.0);
    EXPECT_EQ(rows->at("key499").number, 499.0);
}

TEST_F(KeyValueStoreTest, WritesAndReadsNeverWaitForALockedFile) {
    KeyValueStoreSettings settings;
    // Each failed commit sits this long in SQLite's busy wait; a write or read that waited for it
    // would take about as long, far beyond the bound below.
    settings.busyTimeout = milliseconds(1000);
    settings.retryDelay = milliseconds(20);
    KeyValueStore store(file, settings);
    store.writeInt("coins", 1);
    ASSERT_TRUE(store.flush());
    const std::uint64_t committedBefore = store.committedSequence();

    // Another connection takes the write lock and keeps it: every commit of the store must now fail.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Write and read on until the writer has sat out a whole busy wait and failed, so the burst
    // overlaps it from start to end.
    Clock::duration worst{};
    const auto giveUp = Clock::now() + kEventually;
    int i = 0;
    while (!Log::contains("will retry") && Clock::now() < giveUp) {
        const auto start = Clock::now();
        store.writeInt("coins", ++i);
        store.writeFloat("Music", static_cast<float>(i));
        EXPECT_EQ(store.readInt("coins"), i);
        EXPECT_EQ(store.readFloat("Music"), static_cast<float>(i));
        worst = std::max(worst, Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(Log::contains("will retry"));
    // Microseconds in practice (bench_store measures it); only a wait on the file gets near 1000 ms.
    EXPECT_LT(worst, milliseconds(500));
    EXPECT_EQ(store.committedSequence(), committedBefore);

    // Once the lock is gone the store catches up on its own.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    ASSERT_TRUE(store.waitForCommit(store.writeSequence(), kEventually));
    auto rows = storetest::readTable(file);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->at("coins").text, std::to_string(i));
    EXPECT_EQ(rows->at("Music").number, static_cast<double>(i));
    EXPECT_TRUE(Log::contains("saving works again"));
}

TEST_F(KeyValueStoreTest, ManyThreadsMayWriteAndReadAtOnce) {
    {
        KeyValueStore store(file);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&store, t] {
                for (int i = 0; i < 5000; ++i) {
                    const std::string key = std::string("t").append(std::to_string(t)).append("-").append(std::to_string(i % 50));
                    store.writeInt(key, i);
                    EXPECT_EQ(store.readInt(key), i);
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.keys().size(), 200u);
    EXPECT_EQ(reopened.readInt("t3-49"), 4999);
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

TEST_F(KeyValueStoreTest, AFolderInThePlaceOfTheFileIsMovedAside) {
    fs::create_directories(file / "inside");
    writeFile(file / "inside" / "note", "kept");
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.isPersistent());
        store.writeInt("coins", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    auto aside = asideCopies(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0] / "inside" / "note"), "kept");
    EXPECT_TRUE(Log::contains("not a regular file"));
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAside) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file; the folder case above covers an unreadable path";
    }
    {
        KeyValueStore store(file);
        store.writeInt("coins", 5);
    }
    fs::permissions(file, fs::perms::none);
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.readInt("coins"), 0);
    }
    auto aside = asideCopies(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(Log::contains("started a fresh profile"));
}

TEST_F(KeyValueStoreTest, AProfileThatCannotBeCreatedLivesInMemory) {
    // A plain file where the folder should be: no user, root included, can create the profile there.
    writeFile(dir / "blocker", "x");
    KeyValueStore store(dir / "blocker" / "skyramp" / "profile.db");
    EXPECT_FALSE(store.isPersistent());
    store.writeInt("coins", 4);
    EXPECT_EQ(store.readInt("coins"), 4);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(Log::contains("lives in memory"));
    EXPECT_EQ(readFile(dir / "blocker"), "x");
}

TEST_F(KeyValueStoreTest, AReadOnlyFolderLeavesTheProfileInMemory) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    fs::path folder = dir / "ro";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        KeyValueStore store(folder / "profile.db");
        EXPECT_FALSE(store.isPersistent());
        store.writeInt("coins", 4);
        EXPECT_EQ(store.readInt("coins"), 4);
        EXPECT_TRUE(Log::contains("lives in memory"));
    }
    // A good profile in a folder that became read-only: WAL cannot make its files, the keys still count.
    fs::permissions(folder, fs::perms::owner_all);
    {
        KeyValueStore store(folder / "profile.db");
        store.writeInt("coins", 9);
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    Log::clear();
    {
        KeyValueStore store(folder / "profile.db");
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.readInt("coins"), 9);
    }
    EXPECT_TRUE(Log::contains("cannot be written"));
    EXPECT_TRUE(asideCopies(folder).empty());
}

TEST_F(KeyValueStoreTest, AReadOnlyProfileIsReadAndLeftUntouched) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only files";
    }
    {
        KeyValueStore store(file);
        store.writeInt("coins", 12);
    }
    fs::permissions(file, fs::perms::owner_read);
    {
        KeyValueStore store(file);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(store.readInt("coins"), 12);
        store.writeInt("coins", 13);
        EXPECT_EQ(store.readInt("coins"), 13);
    }
    EXPECT_TRUE(Log::contains("cannot be written"));
    EXPECT_TRUE(asideCopies(dir.path()).empty());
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

TEST_F(KeyValueStoreTest, AnEmptyPathGivesAMemoryStore) {
    KeyValueStore store{fs::path{}};
    EXPECT_FALSE(store.isPersistent());
    store.writeText("SavedDate", "x");
    EXPECT_EQ(store.readText("SavedDate"), "x");
    EXPECT_FALSE(store.flush());
}

// --- default path and the engine-wide store ----------------------------------------------------

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(KeyValueStorePath, DefaultPathFollowsXdgDataHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(KeyValueStore::defaultPath(), fs::path("/data/home/skyramp/profile.db"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(KeyValueStore::defaultPath(), fs::path("/home/player/.local/share/skyramp/profile.db"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(KeyValueStore::defaultPath(), fs::path("/home/player/.local/share/skyramp/profile.db"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(KeyValueStore::defaultPath(), fs::path("/home/player/.local/share/skyramp/profile.db"));
    }
}

TEST(KeyValueStoreCurrent, WithoutAnInstalledStoreCurrentIsOneMemoryStore) {
    KeyValueStore::setCurrent(nullptr);
    EXPECT_FALSE(KeyValueStore::hasCurrent());
    KeyValueStore& fallback = KeyValueStore::current();
    EXPECT_FALSE(fallback.isPersistent());
    fallback.writeInt("EngineSound", 1);
    EXPECT_EQ(&KeyValueStore::current(), &fallback);
    EXPECT_EQ(KeyValueStore::current().readInt("EngineSound"), 1);
}

TEST(KeyValueStoreCurrent, AnInstalledStoreIsCurrentUntilItIsDestroyed) {
    KeyValueStore& fallback = KeyValueStore::current();
    {
        KeyValueStore mine{fs::path{}};
        KeyValueStore::setCurrent(&mine);
        EXPECT_TRUE(KeyValueStore::hasCurrent());
        EXPECT_EQ(&KeyValueStore::current(), &mine);
        KeyValueStore::current().writeInt("EngineSound", 7);
        EXPECT_EQ(mine.readInt("EngineSound"), 7);
    }
    EXPECT_FALSE(KeyValueStore::hasCurrent());
    EXPECT_EQ(&KeyValueStore::current(), &fallback);
}

}  // namespace
