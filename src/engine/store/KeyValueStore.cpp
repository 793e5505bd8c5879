#include "engine/store/KeyValueStore.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLog = "store";

// WITHOUT ROWID: the key is the only way the table is ever searched.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS profile("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO profile(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Companion files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::atomic<KeyValueStore*>& installedStore() {
    static std::atomic<KeyValueStore*> store{nullptr};
    return store;
}

std::string describe(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) == rc) {
        return fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
    }
    return fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// rename() that never replaces an existing file, also when two runs race for the same name.
bool renameNoReplace(const fs::path& from, const fs::path& to, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    error = errno;
    if (error != EINVAL && error != ENOSYS) {
        return false;
    }
    // A file system without RENAME_NOREPLACE: check first; the window is tiny and only our own runs race.
    if (pathExists(to)) {
        error = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    error = errno;
    return false;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

struct AsideResult {
    bool moved = false;
    fs::path where;
    std::string error;
};

// Moves an unusable profile (and its journal files) to a new name beside it, so that nothing of it
// is lost and a fresh profile can take its place.
AsideResult moveAside(const fs::path& path) {
    AsideResult result;
    const std::string stem = path.filename().string() + ".corrupt-" + timeStamp();
    for (int n = 1; n <= 1000; ++n) {
        fs::path candidate = path.parent_path() / (n == 1 ? stem : fmt::format("{}-{}", stem, n));
        bool taken = pathExists(candidate);
        for (const char* companion : kCompanions) {
            taken = taken || pathExists(withSuffix(candidate, companion));
        }
        if (taken) {
            continue;
        }
        int error = 0;
        if (!renameNoReplace(path, candidate, error)) {
            if (error == EEXIST || error == ENOTEMPTY) {
                continue;
            }
            result.error = std::strerror(error);
            return result;
        }
        result.moved = true;
        result.where = candidate;
        for (const char* companion : kCompanions) {
            fs::path from = withSuffix(path, companion);
            if (!pathExists(from)) {
                continue;
            }
            fs::path to = withSuffix(candidate, companion);
            if (!renameNoReplace(from, to, error)) {
                // Left in place, a stale write-ahead log would be replayed into the fresh profile.
                Log::warn(kLog, "could not move {} to {} ({}); removing it", from.string(), to.string(),
                          std::strerror(error));
                std::error_code ec;
                fs::remove(from, ec);
            }
        }
        return result;
    }
    result.error = "no free name beside it";
    return result;
}

// Whether a failure to open says the file itself is unusable (move it aside) or only that it cannot
// be used right now (locked, disk full: leave it alone).
bool fileIsAtFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
        case SQLITE_READONLY:
            return false;
        default:
            return true;
    }
}

// "file:" URI that opens a database read-only without any lock or shared-memory file.
std::string immutableUri(const fs::path& path) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += fmt::format("%{:02X}", c);
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

bool exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

// Runs a statement that answers one text; empty when it answered nothing.
bool queryText(sqlite3* db, const char* sql, std::string& answer, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        return false;
    }
    answer.clear();
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!first) {
            answer += "; ";
        }
        answer += text != nullptr ? text : "";
        first = false;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        return false;
    }
    rc = SQLITE_OK;
    return true;
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path path, KeyValueStoreSettings settings)
    : path_(std::move(path)), settings_(settings) {
    settings_.commitDelay = std::max(settings_.commitDelay, std::chrono::milliseconds(1));
    open();
    if (persistent_) {
        writer_ = std::thread([this] { writerLoop(); });
        pthread_setname_np(writer_.native_handle(), "skyramp-store");
    }
}

KeyValueStore::~KeyValueStore() {
    KeyValueStore* self = this;
    installedStore().compare_exchange_strong(self, nullptr);
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wakeWriter_.notify_one();
        writer_.join();
    }
    closeDatabase();
}

void KeyValueStore::open() {
    if (path_.empty()) {
        return;
    }
    const std::string name = path_.string();
    std::error_code ec;
    if (fs::path parent = path_.parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            Log::warn(kLog, "cannot create the folder {} for the profile ({}); the profile lives in memory "
                      "for this run", parent.string(), ec.message());
            return;
        }
    }

    fs::file_status status = fs::status(path_, ec);
    std::string trouble;
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // Directories, pipes and the like: SQLite could hang or fail on them; they are simply not a profile.
        trouble = "it is not a regular file";
    } else if (fs::exists(status)) {
        OpenAttempt attempt = attemptOpen(false);
        switch (attempt.outcome) {
            case OpenOutcome::Ok:
                persistent_ = true;
                return;
            case OpenOutcome::ReadOnly:
                Log::warn(kLog, "profile {} cannot be written ({}); its {} keys are used but changes are kept "
                          "in memory for this run", name, attempt.reason, entries_.size());
                closeDatabase();
                return;
            case OpenOutcome::Unavailable:
                if ((attempt.code & 0xff) == SQLITE_READONLY) {
                    // A WAL profile in a read-only folder: SQLite cannot make its shared-memory file, but
                    // the file can still be read as it is.
                    closeDatabase();
                    OpenAttempt asItIs = attemptOpen(false, true);
                    if (asItIs.outcome == OpenOutcome::ReadOnly) {
                        Log::warn(kLog, "profile {} cannot be written ({}); its {} keys are used but changes are "
                                  "kept in memory for this run", name, attempt.reason, entries_.size());
                        closeDatabase();
                        return;
                    }
                }
                Log::warn(kLog, "profile {} cannot be used now ({}); left it untouched, the profile lives in "
                          "memory for this run", name, attempt.reason);
                closeDatabase();
                return;
            case OpenOutcome::Unusable:
                closeDatabase();
                trouble = attempt.reason;
                break;
        }
    }

    if (!trouble.empty()) {
        AsideResult aside = moveAside(path_);
        if (!aside.moved) {
            Log::warn(kLog, "profile {} is not a readable database ({}) and could not be moved aside ({}); "
                      "left it untouched, the profile lives in memory for this run", name, trouble, aside.error);
            return;
        }
        OpenAttempt fresh = attemptOpen(true);
        if (fresh.outcome != OpenOutcome::Ok) {
            closeDatabase();
            Log::warn(kLog, "profile {} is not a readable database ({}); moved it to {}, but a fresh profile "
                      "cannot be created ({}); the profile lives in memory for this run",
                      name, trouble, aside.where.string(), fresh.reason);
            return;
        }
        persistent_ = true;
        Log::warn(kLog, "profile {} is not a readable database ({}); moved it to {} and started a fresh profile",
                  name, trouble, aside.where.string());
        return;
    }

    OpenAttempt fresh = attemptOpen(true);
    if (fresh.outcome != OpenOutcome::Ok) {
        closeDatabase();
        Log::warn(kLog, "cannot create profile {} ({}); the profile lives in memory for this run", name,
                  fresh.reason);
        return;
    }
    persistent_ = true;
    Log::info(kLog, "started a new profile at {}", name);
}

KeyValueStore::OpenAttempt KeyValueStore::attemptOpen(bool create, bool immutable) {
    int rc;
    if (immutable) {
        rc = sqlite3_open_v2(immutableUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    }
    auto fail = [&](std::string_view step) {
        OpenOutcome outcome = fileIsAtFault(rc) ? OpenOutcome::Unusable : OpenOutcome::Unavailable;
        return OpenAttempt{outcome, fmt::format("{}: {}", step, describe(db_, rc)), rc};
    };
    if (rc != SQLITE_OK) {
        return fail("open");
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has proven good, closing must not fold its write-ahead log into it (nor delete the
    // log): an unusable file moves aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, static_cast<int>(settings_.busyTimeout.count()));
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;

    // Look before touching anything: a damaged or foreign file must move aside exactly as it was found.
    std::string check;
    if (!queryText(db_, "PRAGMA quick_check", check, rc)) {
        return fail("checking");
    }
    if (check != "ok") {
        rc = SQLITE_CORRUPT;
        return OpenAttempt{OpenOutcome::Unusable, fmt::format("integrity check: {}", check.substr(0, 200))};
    }
    std::string tables;
    if (!queryText(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'profile'", tables, rc)) {
        return fail("reading the schema");
    }
    if (tables != "0") {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM profile LIMIT 0", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            return fail("its profile table is not ours");
        }
    }

    // The file is readable and ours. Whatever keeps us from writing it now (read-only file or folder,
    // a lock) is not its fault: its keys are still used, and it stays as it is.
    std::string writeTrouble = readOnly ? "the file is read-only" : "";
    if (!readOnly) {
        std::string mode;
        if (!queryText(db_, "PRAGMA journal_mode=WAL", mode, rc)) {
            writeTrouble = fmt::format("switching to WAL: {}", describe(db_, rc));
        } else if (mode != "wal") {
            writeTrouble = fmt::format("the journal stays in mode '{}'", mode);
        } else if (
            // In WAL mode NORMAL survives any process kill; only a power cut may lose the last commits,
            // never the file. FULL would put an fsync into every commit.
            !exec(db_, "PRAGMA synchronous=NORMAL", rc) || !exec(db_, "PRAGMA journal_size_limit=1048576", rc) ||
            !exec(db_, kCreateTable, rc)) {
            writeTrouble = fmt::format("setting up: {}", describe(db_, rc));
        }
    }

    Map loaded;
    std::size_t skipped = 0;
    std::string firstSkipped;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM profile", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (!writeTrouble.empty() && tables == "0") {
            return OpenAttempt{OpenOutcome::ReadOnly, writeTrouble + "; it holds no profile yet"};
        }
        return fail("reading");
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        if (key == nullptr || type == nullptr) {
            ++skipped;
            continue;
        }
        std::string keyText(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        std::string_view typeText = type;
        Value value;
        if (typeText == "int") {
            std::int64_t wide = sqlite3_column_int64(stmt, 2);
            value = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        } else if (typeText == "float") {
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (typeText == "text") {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            value = std::string(text != nullptr ? text : "",
                                text != nullptr ? static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)) : 0);
        } else {
            if (skipped++ == 0) {
                firstSkipped = fmt::format("key '{}' of type '{}'", keyText, typeText);
            }
            continue;
        }
        loaded.insert_or_assign(std::move(keyText), Entry{std::move(value), false});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        return fail("reading");
    }
    if (skipped > 0) {
        // Left in the file as they are; only a write of the same key replaces such a row.
        Log::warn(kLog, "profile {}: ignored {} rows that are not an int, float or text (first: {})",
                  path_.string(), skipped, firstSkipped.empty() ? "a row without key or type" : firstSkipped);
    }
    {
        std::lock_guard lock(mutex_);
        entries_ = std::move(loaded);
    }
    if (!writeTrouble.empty()) {
        return OpenAttempt{OpenOutcome::ReadOnly, writeTrouble};
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenAttempt{OpenOutcome::Ok, {}};
}

void KeyValueStore::closeDatabase() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

template <typename T>
T KeyValueStore::readAs(std::string_view key, T defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return defaultValue;
    }
    if (const T* value = std::get_if<T>(&it->second.value)) {
        return *value;
    }
    return defaultValue;
}

std::int32_t KeyValueStore::readInt(std::string_view key, std::int32_t defaultValue) const {
    return readAs<std::int32_t>(key, defaultValue);
}

float KeyValueStore::readFloat(std::string_view key, float defaultValue) const {
    return readAs<float>(key, defaultValue);
}

std::string KeyValueStore::readText(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (const auto* text = std::get_if<std::string>(&it->second.value)) {
            return *text;
        }
    }
    return std::string(defaultValue);
}

bool KeyValueStore::contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

std::optional<StoredType> KeyValueStore::typeOf(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    // The variant's alternatives are listed in StoredType's order.
    return static_cast<StoredType>(it->second.value.index());
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    {
        std::lock_guard lock(mutex_);
        out.reserve(entries_.size());
        for (const auto& [key, entry] : entries_) {
            out.push_back(key);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

template <typename Assign>
void KeyValueStore::writeWith(std::string_view key, Assign&& assign) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        bool changed;
        if (it == entries_.end()) {
            it = entries_.emplace(std::string(key), Entry{}).first;
            assign(it->second.value);
            changed = true;
        } else {
            changed = assign(it->second.value);
        }
        if (changed) {
            ++writeSequence_;
        }
        if (changed && persistent_ && !it->second.dirty) {
            it->second.dirty = true;
            wake = dirty_.empty();
            dirty_.push_back(&*it);
        }
    }
    if (wake) {
        wakeWriter_.notify_one();
    }
}

void KeyValueStore::writeInt(std::string_view key, std::int32_t value) {
    writeWith(key, [value](Value& stored) {
        if (const auto* old = std::get_if<std::int32_t>(&stored); old != nullptr && *old == value) {
            return false;
        }
        stored = value;
        return true;
    });
}

void KeyValueStore::writeFloat(std::string_view key, float value) {
    writeWith(key, [value](Value& stored) {
        // Bitwise, so that -0.0 replaces 0.0 and a NaN is written like any other value.
        if (const auto* old = std::get_if<float>(&stored);
            old != nullptr && std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value)) {
            return false;
        }
        stored = value;
        return true;
    });
}

void KeyValueStore::writeText(std::string_view key, std::string_view text) {
    writeWith(key, [text](Value& stored) {
        if (auto* old = std::get_if<std::string>(&stored)) {
            if (*old == text) {
                return false;
            }
            old->assign(text);
            return true;
        }
        stored = std::string(text);
        return true;
    });
}

std::uint64_t KeyValueStore::writeSequence() const {
    std::lock_guard lock(mutex_);
    return writeSequence_;
}

std::uint64_t KeyValueStore::committedSequence() const {
    std::lock_guard lock(mutex_);
    return committedSequence_;
}

bool KeyValueStore::waitForCommit(std::uint64_t sequence, std::chrono::milliseconds timeout) const {
    if (!persistent_) {
        return false;
    }
    std::unique_lock lock(mutex_);
    return commitDone_.wait_for(lock, timeout, [&] { return committedSequence_ >= sequence; });
}

bool KeyValueStore::flush() {
    SKYRAMP_ASSERT(std::this_thread::get_id() != writer_.get_id(), "flush on the writer thread waits for itself");
    if (!persistent_) {
        return false;
    }
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = ++flushRequested_;
    wakeWriter_.notify_one();
    commitDone_.wait(lock, [&] { return flushServed_ >= ticket; });
    return lastFlushOk_;
}

void KeyValueStore::writerLoop() {
    sqlite3_stmt* upsert = nullptr;
    int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) {
        Log::error(kLog, "profile {}: cannot prepare the save statement ({}); changes are not saved",
                   path_.string(), describe(db_, rc));
    }

    std::vector<PendingRow> batch;
    bool failing = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        wakeWriter_.wait(lock, [&] { return stop_ || flushRequested_ != flushServed_ || !dirty_.empty(); });
        auto urgent = [&] { return stop_ || flushRequested_ != flushServed_; };
        if (!urgent()) {
            // Let the rest of this frame's writes join the same transaction.
            wakeWriter_.wait_for(lock, failing ? settings_.retryDelay : settings_.commitDelay, urgent);
        }
        const std::uint64_t ticket = flushRequested_;
        // Every change up to here is either in this batch or was committed before: a failed batch
        // goes back to dirty_ and is taken again.
        const std::uint64_t batchSequence = writeSequence_;
        const bool stopping = stop_;
        batch.clear();
        batch.reserve(dirty_.size());
        for (Node* node : dirty_) {
            batch.push_back(PendingRow{node->first, node->second.value});
            node->second.dirty = false;
        }
        dirty_.clear();
        lock.unlock();

        std::string error = "the save statement could not be prepared";
        const bool ok = batch.empty() || (upsert != nullptr && commit(upsert, batch, error));
        // One line per streak of failures, not one per retry.
        if (ok && failing) {
            Log::info(kLog, "profile {}: saving works again", path_.string());
        } else if (!ok && !failing) {
            Log::warn(kLog, "profile {}: could not save {} changed keys ({}); they stay in memory, will retry",
                      path_.string(), batch.size(), error);
        }

        lock.lock();
        if (!ok) {
            // Memory holds the newest value of every key, so re-queueing the keys is enough.
            for (const PendingRow& row : batch) {
                auto it = entries_.find(row.key);
                if (it != entries_.end() && !it->second.dirty) {
                    it->second.dirty = true;
                    dirty_.push_back(&*it);
                }
            }
        }
        if (ok) {
            committedSequence_ = std::max(committedSequence_, batchSequence);
        }
        failing = !ok;
        flushServed_ = ticket;
        lastFlushOk_ = ok;
        commitDone_.notify_all();
        if (stopping) {
            if (!ok) {
                Log::error(kLog, "profile {}: {} changed keys could not be saved before closing", path_.string(),
                           dirty_.size());
            }
            break;
        }
    }
    lock.unlock();
    sqlite3_finalize(upsert);
}

bool KeyValueStore::commit(sqlite3_stmt* upsert, const std::vector<PendingRow>& rows, std::string& error) {
    int rc = SQLITE_OK;
    auto failed = [&](std::string_view step) {
        error = fmt::format("{}: {}", step, describe(db_, rc));
        if (step != "begin") {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    };
    if (!exec(db_, "BEGIN IMMEDIATE", rc)) {
        return failed("begin");
    }
    for (const PendingRow& row : rows) {
        sqlite3_bind_text(upsert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&row.value)) {
            sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(&row.value)) {
            sqlite3_bind_text(upsert, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        } else {
            const auto& text = std::get<std::string>(row.value);
            sqlite3_bind_text(upsert, 2, "text", 4, SQLITE_STATIC);
            sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        if (rc != SQLITE_DONE) {
            return failed("write");
        }
    }
    if (!exec(db_, "COMMIT", rc)) {
        return failed("commit");
    }
    return true;
}

fs::path KeyValueStore::defaultPath() {
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME names no proper data folder, so it is ignored.
    if (dataHome != nullptr && *dataHome != '\0' && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            const passwd* user = getpwuid(getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        base = fs::path(home != nullptr ? home : ".") / ".local" / "share";
    }
    return base / "skyramp" / "profile.db";
}

void KeyValueStore::setCurrent(KeyValueStore* store) {
    installedStore().store(store);
}

KeyValueStore& KeyValueStore::current() {
    if (KeyValueStore* store = installedStore().load()) {
        return *store;
    }
    // Shared by the game and the vehicle package, so a signal such as "EngineSound" still reaches the
    // car when no profile file was installed (tests, tools).
    static KeyValueStore inMemory{fs::path{}};
    return inMemory;
}

bool KeyValueStore::hasCurrent() {
    return installedStore().load() != nullptr;
}

}  // namespace engine
