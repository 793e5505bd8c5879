// Tests of engine::KeyValueStore under faults that are not the file's: a full disk, I/O errors, no
// file descriptor left, locks; paths that are not regular files; tables it cannot write.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/FaultVfs.h"
#include "engine/store/SqliteSupport.h"
#include "engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::KeyValueStore;
using engine::Log;
using storetest::faultySettings;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using storetest::KeyValueStoreTest;

// The whole file as raw bytes. A file that cannot be opened gives an empty string, so callers make
// sure it exists before they compare contents.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names directly inside the folder, not those in its subfolders. Comparing two listings shows
// files added or removed, not files whose contents changed.
std::vector<std::string> folderListing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        out.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so two listings of the same folder could otherwise
    // compare unequal.
    std::sort(out.begin(), out.end());
    return out;
}

// Counts lines logged since the last Log::clear(), which is how the tests tell a message said once
// from one repeated at each retry.
std::size_t storeLinesWith(std::string_view fragment) {
    const auto lines = Log::lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        return line.rfind("[store]", 0) == 0 && line.find(fragment) != std::string::npos;
    }));
}

// --- which SQLite answers say the file is damaged ------------------------------------------------

struct ResultClass {
    int code;
    bool fileAtFault;
};

TEST(KeyValueStoreResultClasses, OnlyADamagedOrForeignFileIsTheFilesFault) {
    // Extended codes keep their primary code in the low byte: SQLITE_CORRUPT_INDEX is 11 | (3 <<
    // 8) = 779. They are listed beside the primary ones because a plain comparison with
    // SQLITE_CORRUPT would miss them.
    const ResultClass cases[] = {
        {SQLITE_NOTADB, true},         {SQLITE_CORRUPT, true},      {SQLITE_CORRUPT_INDEX, true},
        {SQLITE_CORRUPT_SEQUENCE, true}, {SQLITE_IOERR, false},     {SQLITE_IOERR_READ, false},
        {SQLITE_IOERR_SHORT_READ, false}, {SQLITE_IOERR_WRITE, false}, {SQLITE_IOERR_SHMSIZE, false},
        {SQLITE_IOERR_FSYNC, false},   {SQLITE_FULL, false},        {SQLITE_CANTOPEN, false},
        {SQLITE_CANTOPEN_ISDIR, false}, {SQLITE_BUSY, false},       {SQLITE_LOCKED, false},
        {SQLITE_PERM, false},          {SQLITE_READONLY, false},    {SQLITE_READONLY_DIRECTORY, false},
        {SQLITE_NOMEM, false},         {SQLITE_PROTOCOL, false},    {SQLITE_ERROR, false},
    };
    for (const ResultClass& c : cases) {
        // The number is printed too, since sqlite3_errstr gives an extended code such as 779 the
        // same text as its primary code.
        EXPECT_EQ(engine::store_detail::fileIsAtFault(c.code), c.fileAtFault) << sqlite3_errstr(c.code) << " " << c.code;
    }
}

// --- a healthy profile opened under a fault is never moved aside ----------------------------------

struct OpenFault {
    const char* name;
    // Pointer to the member of Faults that this row sets, so one loop can drive every kind of
    // fault.
    std::atomic<int> storetest::Faults::*where;
    int code;
    bool keysRead;  // the store could read the file, so it plays on with its keys and retries saving
};

TEST_F(KeyValueStoreTest, AHealthyProfileOpenedUnderAFaultStaysWhereItIs) {
    using F = storetest::Faults;
    // The rows with keysRead false fail at opening, reading or locking the database file itself,
    // before a row can be read. The others hit only the log, the shared index or writes, so coins
    // = 7 is still readable.
    const OpenFault cases[] = {
        {"no descriptor for the file", &F::openMain, SQLITE_CANTOPEN, false},
        {"no descriptor for its log", &F::openJournal, SQLITE_CANTOPEN, true},
        {"the shared index cannot grow (full disk)", &F::shm, SQLITE_IOERR_SHMSIZE, true},
        {"reading fails", &F::read, SQLITE_IOERR_READ, false},
        {"locked", &F::lock, SQLITE_BUSY, false},
        {"full disk", &F::write, SQLITE_FULL, true},
        {"writing fails", &F::write, SQLITE_IOERR_WRITE, true},
    };
    // The faults are one shared static, so they would outlast a failed assertion and reach later
    // tests without this scope.
    storetest::FaultScope faults;
    {
        KeyValueStore store(file);
        store.writeInt("coins", 7);
    }
    for (const OpenFault& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of log lines below must cover this row alone.
        Log::clear();
        (*faults).*(c.where) = c.code;
        auto settings = faultySettings();
        // Keeps the row whose xLock answers SQLITE_BUSY from waiting long.
        settings.busyTimeout = milliseconds(20);
        {
            KeyValueStore store(file, settings);
            EXPECT_EQ(store.readInt("coins"), c.keysRead ? 7 : 0);
            EXPECT_EQ(store.retriesSaving(), c.keysRead);
            store.writeInt("coins", 8);
            if (c.keysRead) {
                EXPECT_FALSE(store.flush());
            }
            EXPECT_NE(store.saveTrouble(), "");
        }
        // Cleared only after the store above is gone, so its closing save met the fault too and
        // the 8 cannot have reached the file.
        faults->clear();
        EXPECT_EQ(storetest::filesStartingWith(dir.path(), "profile.db.corrupt-").size(), 0u);
        EXPECT_FALSE(Log::contains("moved it to"));
        // Either message may appear, but their sum must be one: with a retry delay of 5 ms, a line
        // for each failed attempt would push it higher.
        EXPECT_EQ(storeLinesWith("cannot save the profile") + storeLinesWith("cannot be read now"), 1u)
            << "said once";
        // 7 and not 8 or 0: the unsaved write is lost with its store, and the file still holds
        // what it had before the fault.
        EXPECT_EQ(KeyValueStore(file).readInt("coins"), 7);
    }
}

TEST_F(KeyValueStoreTest, AFullDiskKeepsProgressInMemoryAndSavesItWhenSpaceReturns) {
    storetest::FaultScope faults;
    {
        KeyValueStore store(file);
        store.writeInt("coins", 7);
    }
    // Opened while no fault is set, so the store starts out persistent and the disk fills under it
    // afterwards.
    KeyValueStore store(file, faultySettings());
    ASSERT_TRUE(store.isPersistent());
    faults->write = SQLITE_FULL;
    store.writeInt("coins", 9);
    const std::uint64_t sequence = store.writeSequence();
    // A commit that failed is never reported as done.
    EXPECT_FALSE(store.waitForCommit(sequence, milliseconds(200)));
    EXPECT_LT(store.committedSequence(), sequence);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.saveTrouble(), "database or disk is full");
    EXPECT_EQ(storeLinesWith("cannot save the profile at " + file.string() +
                             ": database or disk is full; playing on in memory, will retry"),
              1u);
    EXPECT_EQ(store.readInt("coins"), 9);

    faults->clear();
    // No new write is made here: the same sequence number must commit through a retry. The 5
    // seconds are an upper limit, not a fixed wait.
    EXPECT_TRUE(store.waitForCommit(sequence, milliseconds(5000)));
    EXPECT_EQ(store.saveTrouble(), "");
    EXPECT_TRUE(Log::contains("saving works again"));
    // Reads the table from the file, since the store's own readInt gave 9 even while nothing could
    // be saved.
    EXPECT_EQ(storetest::readTable(file)->at("coins").text, "9");
}

TEST_F(KeyValueStoreTest, AFreshProfileThatCannotBeCreatedLeavesNoEmptyFileAndIsCreatedLater) {
    storetest::FaultScope faults;
    // Only writing and truncating fail, so SQLite can still create the file on opening it, which
    // is how an empty one could be left behind.
    faults->write = SQLITE_FULL;
    KeyValueStore store(file, faultySettings());
    EXPECT_FALSE(store.isPersistent());
    EXPECT_FALSE(fs::exists(file)) << "an empty file would read as an empty profile at the next start";
    store.writeInt("coins", 3);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(fs::exists(file));

    faults->clear();
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(storetest::readTable(file)->at("coins").text, "3");
}

// --- paths that are not a regular file are never touched -----------------------------------------

TEST_F(KeyValueStoreTest, APathThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const fs::path folder = dir / "a-folder";
    const fs::path fifo = dir / "a-fifo";
    fs::create_directories(folder / "inside");
    // The temporary stream closes at the end of this statement, so the note is on disk before any
    // store runs.
    std::ofstream(folder / "inside" / "note") << "kept";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // An ASSERT inside one of these lambdas leaves only the lambda, not the test.
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "a folder"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"link to a folder", [&](const fs::path& p) { fs::create_symlink(folder, p); }, "a link to a folder"},
        {"link to a FIFO", [&](const fs::path& p) { fs::create_symlink(fifo, p); }, "a link to a FIFO"},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "a character device"},
        {"link to nothing", [&](const fs::path& p) { fs::create_symlink(dir / "missing", p); }, "leads nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a link and not its target, so the shared folder and FIFO survive from
        // row to row.
        fs::remove_all(file);
        c.make(file);
        // Taken after the entry is made, so any journal, moved copy or new file from the store
        // shows up as a difference.
        const auto before = folderListing(dir.path());
        {
            KeyValueStore store(file);
            EXPECT_FALSE(store.isPersistent());
            EXPECT_NE(store.refusal().find(c.says), std::string::npos) << store.refusal();
            store.writeInt("coins", 1);
            EXPECT_FALSE(store.flush());
        }
        EXPECT_EQ(folderListing(dir.path()), before);
        // symlink_status does not follow links, so link rows pass by the first half, and the
        // folder and FIFO by the second. A regular file put in their place would fail both.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)) || !fs::is_regular_file(file));
    }
    // The listings hold only top-level names, so the linked folder's contents need this check of
    // their own.
    EXPECT_EQ(readFile(folder / "inside" / "note"), "kept");
}

TEST_F(KeyValueStoreTest, ALinkToAProfileIsUsedThroughTheLink) {
    const fs::path real = dir / "real.db";
    {
        KeyValueStore store(real);
        store.writeInt("coins", 6);
    }
    fs::create_symlink(real, file);
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.refusal().empty());
        EXPECT_EQ(store.readInt("coins"), 6);
        store.writeInt("coins", 11);
    }
    // Saving must not replace the link with a regular file, which would leave the real profile at
    // 6.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(KeyValueStore(real).readInt("coins"), 11);
}

// --- tables the store cannot write are not adopted ------------------------------------------------

TEST_F(KeyValueStoreTest, AProfileItCannotWriteIsKeptAsideNotAdopted) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // The second view accepts an INSERT, but its trigger discards the row, so a save would seem to
    // work and be lost. The third table has no primary key, so writing coins again could add a
    // second row instead of replacing the first. The last has a fitting profile table beside a
    // foreign one.
    const Case cases[] = {
        {"a view", "CREATE TABLE data(key TEXT, type TEXT, value);"
                   "CREATE VIEW profile AS SELECT key, type, value FROM data;"},
        {"a view that takes writes", "CREATE VIEW profile AS SELECT 'coins' AS key, 'int' AS type, 5 AS value;"
                                     "CREATE TRIGGER sink INSTEAD OF INSERT ON profile BEGIN SELECT 1; END;"},
        {"no key to write by", "CREATE TABLE profile(key TEXT, type TEXT, value);"
                               "INSERT INTO profile VALUES('coins', 'int', 5);"},
        {"another program's tables", "CREATE TABLE profile(key TEXT PRIMARY KEY, type TEXT, value);"
                                     "CREATE TABLE scores(name TEXT, points INTEGER);"
                                     "INSERT INTO profile VALUES('coins', 'int', 5);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prefix also matches copies set aside by the previous row, which would break the
        // count of exactly one below.
        for (const fs::path& p : storetest::filesStartingWith(dir.path(), "profile.db")) {
            fs::remove(p);
        }
        // With a rollback journal instead of a write-ahead log, the main file alone holds the
        // whole database, so its bytes can be compared.
        ASSERT_TRUE(storetest::execSql(file, std::string("PRAGMA journal_mode=DELETE;") + c.sql));
        const std::string original = readFile(file);
        {
            KeyValueStore store(file);
            EXPECT_TRUE(store.isPersistent());
            // The 5 that three of the rows hold must not carry over into the fresh profile.
            EXPECT_FALSE(store.contains("coins"));
            store.writeInt("coins", 1);
            EXPECT_TRUE(store.flush());
        }
        auto aside = storetest::filesStartingWith(dir.path(), "profile.db.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), original) << "kept exactly as found";
        EXPECT_EQ(storetest::readTable(file)->at("coins").text, "1");
    }
}

}  // namespace
