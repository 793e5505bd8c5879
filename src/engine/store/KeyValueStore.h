// KeyValueStore: the engine's persistent key-value profile, in memory first, saved to SQLite behind the frame.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Plain tuning data for a store; the defaults are what the game runs with.
struct KeyValueStoreSettings {
    // How long the writer waits after the first unsaved write before it commits, so that a frame's
    // burst of writes lands in one transaction. With the commit itself this keeps every write on disk
    // well within the 50 ms the profile promises (measured by bench_store). ms, > 0.
    std::chrono::milliseconds commitDelay{10};
    // How long one commit (or opening the file) waits for a lock held by another process before it
    // gives up and retries later, ms.
    std::chrono::milliseconds busyTimeout{1000};
    // Pause before retrying a commit that failed (disk full, file locked), ms.
    std::chrono::milliseconds retryDelay{250};
    // The SQLite VFS the file is opened through, by its registered name; empty for SQLite's default.
    // The store's tests register one that fails writes or opens on demand.
    std::string vfs;
};

enum class StoredType { Int, Float, Text };

// A flat map of case-sensitive text keys to 32-bit ints, 32-bit floats and texts.
//
// Reads and writes touch memory only and are safe from any thread; a write is seen by every later read
// at once. A background thread commits the changed keys in one SQLite transaction (WAL mode) shortly
// after they change, so a process killed at any moment loses at most the last few tens of
// milliseconds of writes and always leaves a database that opens. The destructor and `flush()` commit
// everything. The file holds one table, `profile(key TEXT PRIMARY KEY, type TEXT, value)`, one row per
// key ('int', 'float' or 'text'), so `sqlite3 profile.db 'select * from profile'` shows it all.
//
// Opening never loses a profile: only a file SQLite finds damaged or not a database, or a foreign
// database, is renamed aside (next to it, as "<name>.corrupt-YYYYMMDD-HHMMSS") for a fresh profile. A
// full disk, an I/O error, a lock or missing permissions leave the file where it is: the store plays on
// with the keys it could read (or in memory) and, where memory holds the whole profile, retries saving
// on the writer's next rounds. A path that is not a regular file (a folder, a device, a FIFO, a link to
// one) is refused and never touched. Everything is logged under "store".
class KeyValueStore {
public:
    // Opens the profile at `path`, creating it and its parent directories as needed. An empty path
    // gives a store that lives in memory only.
    explicit KeyValueStore(std::filesystem::path path, KeyValueStoreSettings settings = {});
    // Commits every pending write, then closes the file.
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A stored value of another type than the one asked for reads as the default.
    std::int32_t readInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float readFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string readText(std::string_view key, std::string_view defaultValue = {}) const;
    // Present with any type.
    bool contains(std::string_view key) const;
    std::optional<StoredType> typeOf(std::string_view key) const;
    // Every key, sorted (for the automation console and tests).
    std::vector<std::string> keys() const;

    // Each replaces the key's value and type. Writing the value a key already holds changes nothing
    // and costs no commit (the garage and the sliders rewrite the same values every frame).
    void writeInt(std::string_view key, std::int32_t value);
    void writeFloat(std::string_view key, float value);
    void writeText(std::string_view key, std::string_view text);

    // Blocks until every write made before the call is committed; false when that failed or when the
    // store works in memory only. The game never needs it (the writer saves on its own); the host
    // calls it before a deliberate exit and tests call it to look at the file.
    bool flush();

    // Where saving has got to, so that a caller (a crash test, a benchmark) can learn what the file
    // holds without timing it. Every write that changes a value takes the next number of the write
    // sequence; unchanged writes take none. `writeSequence()` is the number of the latest such write.
    // `committedSequence()` is the highest N for which every write numbered up to N has been committed:
    // it rises only after SQLite's COMMIT returned, and each commit holds the whole memory as it was
    // at one moment, so the file then holds exactly those writes' values or values written later. It
    // stays 0 in a memory-only store.
    std::uint64_t writeSequence() const;
    std::uint64_t committedSequence() const;
    // Waits, without asking for a commit, until `committedSequence()` reaches `sequence`; false when
    // `timeout` ran out first or the store works in memory only.
    bool waitForCommit(std::uint64_t sequence, std::chrono::milliseconds timeout) const;

    // True when writes reach a file; false for a memory-only store, or while the file cannot be
    // opened for writing (it turns true when a retry succeeds).
    bool isPersistent() const { return persistent_.load(); }
    // Why the profile is not saved right now, in a player's words ("database or disk is full"); empty
    // while saving works and for a store that lives in memory by choice.
    std::string saveTrouble() const;
    // Whether unsaved changes are still being tried (false: they stay in memory for this run).
    bool retriesSaving() const { return saving_; }
    // Set when the path names something that is not a regular file: the store left it alone and lives
    // in memory; the host refuses to run on it.
    const std::string& refusal() const { return refusal_; }
    const std::filesystem::path& path() const { return path_; }

    // $XDG_DATA_HOME/skyramp/profile.db, or ~/.local/share/skyramp/profile.db.
    static std::filesystem::path defaultPath();

    // The engine-wide store the game's ProfileStore and the vehicle package read ("EngineSound").
    // `current()` never fails: with none installed it is a process-wide store in memory. The caller
    // keeps ownership of what it installs; a store that is destroyed while installed uninstalls itself.
    static void setCurrent(KeyValueStore* store);
    static KeyValueStore& current();
    static bool hasCurrent();

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;  // queued in dirty_ and not yet taken by the writer
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using Node = Map::value_type;
    struct PendingRow {
        std::string key;
        Value value;
    };

    template <typename T>
    T readAs(std::string_view key, T defaultValue) const;
    template <typename Assign>
    void writeWith(std::string_view key, Assign&& assign);

    // Unusable: damaged or foreign, may move aside. Unavailable: cannot be read now, left alone.
    // ReadOnly: read, never writable this run. WriteLater: read, writing failed for now.
    enum class OpenOutcome { Ok, Unusable, Unavailable, ReadOnly, WriteLater };
    struct OpenAttempt {
        OpenOutcome outcome;
        std::string reason;
        int code = 0;  // SQLite's result code of the failed step
        int systemError = 0;  // the errno behind it, when the OS said no (ENOSPC, EMFILE)
    };

    void open();
    void openExisting();
    bool readAsItIs(const OpenAttempt& failed);
    void playOnAndRetry(const OpenAttempt& failed);
    void createFresh(std::string_view before);
    void playInMemory(const std::string& reason, bool retry);
    static std::string playerReason(const OpenAttempt& attempt);
    OpenAttempt attemptOpen(bool create, bool immutable = false, bool load = true);
    OpenAttempt setUpForWriting();
    int loadRows();
    // Writer only: opens, sets up or prepares whatever saving still lacks.
    bool readyToWrite(std::string& error, int& code);
    void writerLoop();
    bool commit(const std::vector<PendingRow>& rows, std::string& error, int& code);
    void closeDatabase();

    std::filesystem::path path_;
    KeyValueStoreSettings settings_;
    std::atomic<bool> persistent_{false};
    bool saving_ = false;       // a writer runs and collects changed keys (set before it starts)
    bool needsSetup_ = false;   // writer only: the file was read, setting it up for writing failed
    bool reportedTrouble_ = false;  // open() already logged why saving does not work yet
    bool followLink_ = false;   // the path is a link to a regular file, opened through it
    std::string refusal_;
    std::string saveTrouble_;   // under mutex_
    sqlite3* db_ = nullptr;  // used on the writer thread only once the constructor returns
    sqlite3_stmt* upsert_ = nullptr;  // writer only

    mutable std::mutex mutex_;
    Map entries_;
    std::vector<Node*> dirty_;  // map nodes keep their address, so this survives rehashing
    std::condition_variable wakeWriter_;
    mutable std::condition_variable commitDone_;
    std::uint64_t writeSequence_ = 0;
    std::uint64_t committedSequence_ = 0;
    std::uint64_t flushRequested_ = 0;
    std::uint64_t flushServed_ = 0;
    bool lastFlushOk_ = true;
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace engine
