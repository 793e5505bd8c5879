// Tests of engine::KeyValueStore: values and types, persistence, saving without flush(), the default
// path and the engine-wide store. Damaged and unreadable files: KeyValueStoreRecoveryTest.cpp.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

namespace {

using engine::KeyValueStore;
using engine::KeyValueStoreSettings;
using engine::Log;
using engine::StoredType;
using storetest::KeyValueStoreTest;
using storetest::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// --- values and types --------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, AbsentKeysReadTheirDefaults) {
    KeyValueStore store(file);
    EXPECT_EQ(store.readInt("coins"), 0);
    EXPECT_EQ(store.readInt("coins", 7), 7);
    EXPECT_EQ(store.readFloat("ButtonX00"), 0.0f);
    EXPECT_EQ(store.readFloat("t3", 0.5f), 0.5f);
    EXPECT_EQ(store.readText("SavedDate"), "");
    EXPECT_EQ(store.readText("SavedDate", "never"), "never");
    // Reading with a fallback must not store it. This key was read twice just above, so a reader
    // that inserted its default would show up here and in the key list.
    EXPECT_FALSE(store.contains("SavedDate"));
    EXPECT_FALSE(store.typeOf("coins").has_value());
    EXPECT_TRUE(store.keys().empty());
}

TEST_F(KeyValueStoreTest, WritesAreVisibleAtOnce) {
    // Nothing in this test flushes or waits, so each read has to see the write before it whether
    // or not a commit has happened in between.
    KeyValueStore store(file);
    store.writeInt("coins", 2150);
    EXPECT_EQ(store.readInt("coins"), 2150);
    store.writeFloat("Music", 0.25f);
    EXPECT_EQ(store.readFloat("Music"), 0.25f);
    store.writeText("SavedDate", "2024-03-01 17:05:09");
    EXPECT_TRUE(store.contains("SavedDate"));
    EXPECT_EQ(store.readText("SavedDate"), "2024-03-01 17:05:09");
    // A write replaces the value and does not add to it: 2150 followed by -150 reads back as -150,
    // not 2000. It also shows that the sign is kept.
    store.writeInt("coins", -150);
    EXPECT_EQ(store.readInt("coins"), -150);
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
    KeyValueStore store(file);
    store.writeInt("coins", 5);
    EXPECT_FALSE(store.contains("Coins"));
    EXPECT_EQ(store.readInt("Coins"), 0);
    // If lookups folded case, this write would land on the first key and "coins" would read 9
    // below instead of 5.
    store.writeInt("Coins", 9);
    EXPECT_EQ(store.readInt("coins"), 5);
    EXPECT_EQ(store.readInt("Coins"), 9);
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheReadersDefault) {
    KeyValueStore store(file);
    store.writeInt("coins", 40);
    store.writeFloat("Music", 0.5f);
    // Text that looks like a number on purpose: a reader that parsed it would return 12 below,
    // where the default 0 is expected.
    store.writeText("SavedDate", "12");
    // The table: key, stored type, each reader, expected
    EXPECT_EQ(store.readFloat("coins"), 0.0f);
    EXPECT_EQ(store.readFloat("coins", 3.0f), 3.0f);
    EXPECT_EQ(store.readText("coins"), "");
    EXPECT_EQ(store.readInt("Music"), 0);
    // This line settles the case above it. 0.5 cut down to an integer is also 0, so only a default
    // of -1 can tell a refused read from a converted one.
    EXPECT_EQ(store.readInt("Music", -1), -1);
    EXPECT_EQ(store.readText("Music", "x"), "x");
    EXPECT_EQ(store.readInt("SavedDate"), 0);
    EXPECT_EQ(store.readFloat("SavedDate"), 0.0f);
    // The mismatched reads must leave the entries as they were: still present, and still of the
    // type they were written with.
    EXPECT_TRUE(store.contains("coins"));
    EXPECT_EQ(store.typeOf("coins"), StoredType::Int);
    EXPECT_EQ(store.typeOf("Music"), StoredType::Float);
    EXPECT_EQ(store.typeOf("SavedDate"), StoredType::Text);
}

TEST_F(KeyValueStoreTest, AWriteOfAnotherTypeReplacesTheType) {
    {
        KeyValueStore store(file);
        store.writeInt("Choice", 2);
        // The same number as before, but as a float. The key holds one value of one type, so the
        // int must be gone and readInt falls back to 0 rather than finding the old 2.
        store.writeFloat("Choice", 2.0f);
        EXPECT_EQ(store.readInt("Choice"), 0);
        EXPECT_EQ(store.readFloat("Choice"), 2.0f);
    }
    // The first store ended with its block, so the type checked here comes from the file and not
    // from memory.
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.typeOf("Choice"), StoredType::Float);
    EXPECT_EQ(reopened.readFloat("Choice"), 2.0f);
}

TEST_F(KeyValueStoreTest, WritingAFreshKeyWithTheDefaultValueStoresIt) {
    {
        KeyValueStore store(file);
        // An absent key also reads as 0, so a store that skipped writes equal to what a read
        // returns would drop all three of these. Only contains() can show the difference, before
        // and after the reopen.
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
    // The order is by character code, not alphabetical regardless of case: 'C' is 0x43 and 'a' is
    // 0x61, so the capital comes first. The keys were written as b, a, C, so insertion order would
    // fail as well.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"C", "a", "b"}));
}

// --- persistence -------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, EveryValueSurvivesAReopenExactly) {
    // The length is passed because the constructor taking only a C string would stop at the
    // embedded zero and leave just "a".
    const std::string nul("a\0b", 3);
    // The smallest positive float, a subnormal. It is lost if any step on the way to the file and
    // back rounds it to zero. A double holds every float exactly, so widening it does no harm.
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
        // One third has no finite binary or decimal form, so saving it as text with too few digits
        // would bring back a neighbouring float and fail the exact comparison below.
        store.writeFloat("third", 1.0f / 3.0f);
        store.writeText("SavedDate", "2024-03-01 17:05:09");
        store.writeText("unicode", "Straße — ドライブ");
        store.writeText("nul", nul);
        // The empty string is a key like any other and gets its own row.
        store.writeText("", "the empty key");
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.readInt("coins"), 123456);
    EXPECT_EQ(store.readInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.readInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.readFloat("F_Collider"), 0.3536373f);
    // -0.0f == 0.0f is true, so comparing values could not show a lost sign. The default of 1.0f
    // has a clear sign bit, so a missing key fails here too.
    EXPECT_TRUE(std::signbit(store.readFloat("negZero", 1.0f)));
    EXPECT_EQ(store.readFloat("tiny"), tiny);
    EXPECT_EQ(store.readFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.readFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store.readText("SavedDate"), "2024-03-01 17:05:09");
    EXPECT_EQ(store.readText("unicode"), "Straße — ドライブ");
    EXPECT_EQ(store.readText("nul"), nul);
    EXPECT_EQ(store.readText(""), "the empty key");
    // Twelve writes to twelve different keys, the empty one included. A smaller count would mean
    // two keys had merged or one was dropped.
    EXPECT_EQ(store.keys().size(), 12u);
}

TEST_F(KeyValueStoreTest, CreatesMissingParentFolders) {
    // Nothing here creates a, b or c, so the store has to make the whole chain before it can open
    // the file.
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
        // The second write to this key must update its row: four writes to three keys leave three
        // rows, and "coins" holds 300.
        store.writeInt("coins", 300);
        store.writeFloat("Music", 0.75f);
        store.writeText("SavedDate", "soon");
        // The table is read below while the store is still open, so the flush has to come first;
        // without it the rows might not be in the file yet.
        ASSERT_TRUE(store.flush());
        auto rows = storetest::readTable(file);
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(rows->size(), 3u);
        EXPECT_EQ(rows->at("coins").type, "int");
        EXPECT_EQ(rows->at("coins").valueType, "integer");
        EXPECT_EQ(rows->at("coins").text, "300");
        EXPECT_EQ(rows->at("Music").type, "float");
        EXPECT_EQ(rows->at("Music").valueType, "real");
        // 0.75 is exact in binary, so the float widened to a double can be compared for equality.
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
    // The clock starts after the write, so the bound below covers the flush alone.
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
    // Added while no store is open, with a type that is none of the three the store writes, so the
    // next store meets it while loading.
    ASSERT_TRUE(storetest::execSql(file, "INSERT INTO profile VALUES('odd', 'blob', x'00ff')"));
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.readInt("coins"), 5);
        EXPECT_FALSE(store.contains("odd"));
        // The changed value forces a commit while the odd row is present. A store that saved by
        // rewriting the whole table from memory would delete the row it had ignored.
        store.writeInt("coins", 6);
    }
    EXPECT_TRUE(Log::contains("ignored 1 rows"));
    auto rows = storetest::readTable(file);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->count("odd"), 1u);
    EXPECT_EQ(rows->at("coins").text, "6");
}

TEST_F(KeyValueStoreTest, RowsEditedWithTheSqliteToolAreRead) {
    // The table exists before any store opens the file, so the store must accept it as it finds
    // it. The value column has no declared type, so SQLite keeps each inserted integer, real or
    // text as it is.
    ASSERT_TRUE(storetest::execSql(
        file,
        "CREATE TABLE profile(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO profile VALUES('coins', 'int', 99999), ('Music', 'float', 0.5), ('SavedDate', 'text', 'x');"
        "INSERT INTO profile VALUES('huge', 'int', 99999999999);"));
    KeyValueStore store(file);
    EXPECT_EQ(store.readInt("coins"), 99999);
    EXPECT_EQ(store.readFloat("Music"), 0.5f);
    EXPECT_EQ(store.readText("SavedDate"), "x");
    // 99999999999 does not fit in 32 bits. Keeping only its low 32 bits would give 1215752191,
    // which looks like a genuine value, so the read must stop at 2147483647 instead.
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
    // Three calls, two changes: the repeated 5 got no number. If it had, the count would be 3
    // here.
    EXPECT_EQ(store.writeSequence(), 2u);
    // The writer waits out its long delay: nothing may be reported before the commit.
    EXPECT_EQ(store.committedSequence(), 0u);
    // The first commit is not due for a minute, so this has to run out of time and say so, not
    // report the write as saved.
    EXPECT_FALSE(store.waitForCommit(1, milliseconds(20)));
    ASSERT_TRUE(store.flush());
    // One flush covers both pending writes, so the committed sequence goes from 0 straight to 2.
    EXPECT_EQ(store.committedSequence(), 2u);
    // The sequence has already been reached, so even a zero timeout must succeed.
    EXPECT_TRUE(store.waitForCommit(2, milliseconds(0)));

    // Without a file, writes are still counted but nothing can be committed, so the committed
    // sequence stays at 0 and a wait for write 1 fails.
    KeyValueStore memoryOnly{fs::path{}};
    memoryOnly.writeInt("coins", 1);
    EXPECT_EQ(memoryOnly.writeSequence(), 1u);
    EXPECT_EQ(memoryOnly.committedSequence(), 0u);
    EXPECT_FALSE(memoryOnly.waitForCommit(1, milliseconds(0)));
}

TEST_F(KeyValueStoreTest, WritesAreCommittedWithoutFlush) {
    KeyValueStore store(file);
    // Several rounds, because the writer must wake again for a write made after an earlier commit,
    // not only for the first one.
    for (int trial = 0; trial < 5; ++trial) {
        // The value differs in each round. An unchanged write gets no sequence number, so the wait
        // below would succeed on the previous round's commit and prove nothing.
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
    // Waiting for the newest number covers the whole burst, since each of the 500 keys is new and
    // so counts as a change, even key0 with its value of 0.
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
    // Short, so that the store tries again soon after the lock is released and the catch-up below
    // fits its time limit.
    settings.retryDelay = milliseconds(20);
    KeyValueStore store(file, settings);
    store.writeInt("coins", 1);
    ASSERT_TRUE(store.flush());
    // Taken after the flush and before the lock, so any later rise would mean a commit was
    // reported while the file was locked.
    const std::uint64_t committedBefore = store.committedSequence();

    // Another connection takes the write lock and keeps it: every commit of the store must now fail.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &blocker), SQLITE_OK);
    // IMMEDIATE takes the write lock now. A plain BEGIN would take it only at the first write,
    // leaving the store free to commit.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Write and read on until the writer has sat out a whole busy wait and failed, so the burst
    // overlaps it from start to end.
    Clock::duration worst{};
    const auto giveUp = Clock::now() + kEventually;
    int i = 0;
    while (!Log::contains("will retry") && Clock::now() < giveUp) {
        const auto start = Clock::now();
        // The rising number makes each pass a real change, so there is always something left to
        // commit while the file is locked.
        store.writeInt("coins", ++i);
        store.writeFloat("Music", static_cast<float>(i));
        EXPECT_EQ(store.readInt("coins"), i);
        EXPECT_EQ(store.readFloat("Music"), static_cast<float>(i));
        // Measures two writes and two reads together and keeps the slowest pass. The sleep comes
        // after it, so it does not count.
        worst = std::max(worst, Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The loop also ends when its time is up. Without this check the bound below could pass
    // although no commit had ever run into the lock.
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
    // Values overwritten during the lock need not reach the file one by one; what counts is that
    // the last pass, number i, is there.
    EXPECT_EQ(rows->at("coins").text, std::to_string(i));
    EXPECT_EQ(rows->at("Music").number, static_cast<double>(i));
    EXPECT_TRUE(Log::contains("saving works again"));
}

TEST_F(KeyValueStoreTest, ManyThreadsMayWriteAndReadAtOnce) {
    {
        KeyValueStore store(file);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // The store is shared by reference, but t is copied: the loop goes on changing it
            // while the threads run.
            threads.emplace_back([&store, t] {
                for (int i = 0; i < 5000; ++i) {
                    // Each thread has 50 keys of its own, named by its number, such as "t3-49". No
                    // other thread writes them, so the read straight after the write must return
                    // exactly i.
                    const std::string key = std::string("t").append(std::to_string(t)).append("-").append(std::to_string(i % 50));
                    store.writeInt(key, i);
                    EXPECT_EQ(store.readInt(key), i);
                }
            });
        }
        // Joined inside the block, because the store is destroyed at its end and no thread may
        // still be using it then.
        for (auto& thread : threads) {
            thread.join();
        }
    }
    KeyValueStore reopened(file);
    // 4 threads with 50 keys each make 200.
    EXPECT_EQ(reopened.keys().size(), 200u);
    // The last i with i % 50 == 49 is 4999, so an older value here would mean that a later write
    // was lost or saved out of order.
    EXPECT_EQ(reopened.readInt("t3-49"), 4999);
}
TEST_F(KeyValueStoreTest, AnEmptyPathGivesAMemoryStore) {
    // The braces matter: with round brackets in both places this line would declare a function
    // instead of a store.
    KeyValueStore store{fs::path{}};
    EXPECT_FALSE(store.isPersistent());
    store.writeText("SavedDate", "x");
    EXPECT_EQ(store.readText("SavedDate"), "x");
    // There is no file to save into, so flush() must report failure even though the value can be
    // read from memory.
    EXPECT_FALSE(store.flush());
}

// --- default path and the engine-wide store ----------------------------------------------------

class ScopedEnv {
public:
    // Sets the variable for the lifetime of the object; a null value removes it, while "" leaves
    // it set but empty. The old value is copied first, because changing the environment may
    // invalidate the pointer getenv returned.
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
    // Puts back what the constructor found. Objects in one block are destroyed in reverse order,
    // so nested changes unwind correctly.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable did not exist. That differs from a variable set to "", and it makes
    // the destructor remove the variable rather than leave an empty one behind.
    std::optional<std::string> old_;
};

TEST(KeyValueStorePath, DefaultPathFollowsXdgDataHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(KeyValueStore::defaultPath(), fs::path("/data/home/skyramp/profile.db"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        // Pinned as well, because without XDG_DATA_HOME the path is built from HOME and would
        // otherwise depend on who runs the test.
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(KeyValueStore::defaultPath(), fs::path("/home/player/.local/share/skyramp/profile.db"));
    }
    {
        // A relative path must be ignored, not resolved against the working directory, so the
        // result is the same as with the variable unset.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(KeyValueStore::defaultPath(), fs::path("/home/player/.local/share/skyramp/profile.db"));
    }
    {
        // Set but empty counts as unset; used as it is, it would lose the base folder.
        ScopedEnv xdg("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(KeyValueStore::defaultPath(), fs::path("/home/player/.local/share/skyramp/profile.db"));
    }
}

TEST(KeyValueStoreCurrent, WithoutAnInstalledStoreCurrentIsOneMemoryStore) {
    // Clears whatever may be installed, so the result does not depend on which tests ran before.
    KeyValueStore::setCurrent(nullptr);
    EXPECT_FALSE(KeyValueStore::hasCurrent());
    KeyValueStore& fallback = KeyValueStore::current();
    EXPECT_FALSE(fallback.isPersistent());
    fallback.writeInt("EngineSound", 1);
    // Comparing addresses shows that each call returns the same object. A new memory store per
    // call would lose the value just written.
    EXPECT_EQ(&KeyValueStore::current(), &fallback);
    EXPECT_EQ(KeyValueStore::current().readInt("EngineSound"), 1);
}

TEST(KeyValueStoreCurrent, AnInstalledStoreIsCurrentUntilItIsDestroyed) {
    // Taken before anything is installed here and compared again at the end, so the test expects
    // no store to be installed when it starts.
    KeyValueStore& fallback = KeyValueStore::current();
    {
        KeyValueStore mine{fs::path{}};
        KeyValueStore::setCurrent(&mine);
        EXPECT_TRUE(KeyValueStore::hasCurrent());
        EXPECT_EQ(&KeyValueStore::current(), &mine);
        // 7 differs from the 1 the test above writes to the fallback, so reading it through the
        // installed store shows where the write went.
        KeyValueStore::current().writeInt("EngineSound", 7);
        EXPECT_EQ(mine.readInt("EngineSound"), 7);
    }
    // Nothing here calls setCurrent(nullptr): the store has to uninstall itself when destroyed, or
    // current() would return a reference to a dead object.
    EXPECT_FALSE(KeyValueStore::hasCurrent());
    EXPECT_EQ(&KeyValueStore::current(), &fallback);
}

}  // namespace
