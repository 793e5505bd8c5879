// KeyValueStore's opening of its file: creating it, reading it back, and moving a damaged or
// unreadable file aside so that the game still starts.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteSupport.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace engine {
namespace fs = std::filesystem;
using store_detail::describe;
using store_detail::exec;
using store_detail::fileIsAtFault;
using store_detail::kUpsertSql;
using store_detail::writingIsRefused;
using store_detail::kLog;

namespace {

// WITHOUT ROWID: the key is the only way the table is ever searched.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS profile("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

// Companion files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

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


// What a path that is not a regular file is, for the message that refuses it.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Removes what a failed creation left (an empty file, its journals), so that the next start does not
// take it for an empty profile. Only regular files go; they are ours, the path held nothing before.
void removeCreated(const fs::path& path) {
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(path, ec))) {
        fs::remove(path, ec);
    }
    for (const char* companion : kCompanions) {
        fs::path file = withSuffix(path, companion);
        if (fs::is_regular_file(fs::symlink_status(file, ec))) {
            fs::remove(file, ec);
        }
    }
}

// Looks at what the file holds before anything touches it. Empty `foreign` and true: nothing or only
// our table (`hasTable` says which). A view called profile, a table without the key the store writes
// by, or a database with other tables is somebody else's file: adopting it would change it.
bool inspectSchema(sqlite3* db, bool& hasTable, std::string& foreign, int& rc) {
    hasTable = false;
    foreign.clear();
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                            -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string_view typeText = type != nullptr ? type : "";
        const std::string_view nameText = name != nullptr ? name : "";
        if (typeText == "table" && nameText == "profile") {
            hasTable = true;
        } else if (foreign.empty()) {
            foreign = fmt::format("it holds the {} '{}'", typeText, nameText);
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        return false;
    }
    rc = SQLITE_OK;
    if (!foreign.empty() || !hasTable) {
        return true;
    }
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('profile')", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        return false;
    }
    bool keyed = false;
    bool otherKey = false;
    int columns = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string_view nameText = name != nullptr ? name : "";
        const int pk = sqlite3_column_int(stmt, 1);
        keyed = keyed || (nameText == "key" && pk == 1);
        otherKey = otherKey || (nameText != "key" && pk > 0);
        columns += nameText == "key" || nameText == "type" || nameText == "value";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        return false;
    }
    rc = SQLITE_OK;
    if (columns != 3) {
        foreign = "its profile table lacks the key, type or value column";
    } else if (!keyed || otherKey) {
        foreign = "its profile table is not keyed by its key column";
    }
    return true;
}

}  // namespace

void KeyValueStore::open() {
    if (path_.empty()) {
        return;
    }
    std::error_code ec;
    if (fs::path parent = path_.parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            playInMemory(fmt::format("cannot create the folder {} ({})", parent.string(), ec.message()), true);
            return;
        }
    }
    // Looked at before SQLite touches the path: SQLite would block on a FIFO, and nothing that is not a
    // regular file may be renamed aside or replaced.
    struct stat link {};
    if (::lstat(path_.c_str(), &link) != 0) {
        if (errno == ENOENT) {
            createFresh({});
        } else {
            playInMemory(fmt::format("cannot look at the file ({})", std::strerror(errno)), false);
        }
        return;
    }
    std::string refused;
    if (S_ISLNK(link.st_mode)) {
        struct stat target {};
        if (::stat(path_.c_str(), &target) != 0) {
            refused = fmt::format("it is a link that leads nowhere ({})", std::strerror(errno));
        } else if (!S_ISREG(target.st_mode)) {
            refused = "it is a link to " + kindOf(target.st_mode);
        }
        followLink_ = true;
    } else if (!S_ISREG(link.st_mode)) {
        refused = "it is " + kindOf(link.st_mode);
    }
    if (!refused.empty()) {
        refusal_ = refused;
        Log::error(kLog, "profile {} is not a profile file: {}; left it as it is, the profile lives in memory",
                   path_.string(), refused);
        std::lock_guard lock(mutex_);
        saveTrouble_ = fmt::format("{} is not a file", path_.filename().string());
        return;
    }
    openExisting();
}

void KeyValueStore::openExisting() {
    const std::string name = path_.string();
    OpenAttempt attempt = attemptOpen(false);
    if (attempt.outcome == OpenOutcome::Unavailable && (attempt.code & 0xff) == SQLITE_READONLY) {
        // A WAL profile in a read-only folder: SQLite cannot make its shared-memory file, but the
        // file can still be read as it is.
        closeDatabase();
        OpenAttempt asItIs = attemptOpen(false, true);
        if (asItIs.outcome == OpenOutcome::ReadOnly) {
            attempt.outcome = OpenOutcome::ReadOnly;
        }
    }
    switch (attempt.outcome) {
        case OpenOutcome::Ok:
            persistent_ = true;
            saving_ = true;
            return;
        case OpenOutcome::ReadOnly: {
            Log::warn(kLog, "profile {} cannot be written ({}); its {} keys are used but changes are kept in memory "
                      "for this run", name, attempt.reason, entries_.size());
            closeDatabase();
            std::lock_guard lock(mutex_);
            saveTrouble_ = "the file is read-only";
            return;
        }
        case OpenOutcome::WriteLater:
            needsSetup_ = true;
            playOnAndRetry(attempt);
            return;
        case OpenOutcome::Unavailable:
            closeDatabase();
            if (readAsItIs(attempt)) {
                return;
            }
            // Memory lacks the file's keys, so saving this run would overwrite the player's save.
            Log::warn(kLog, "profile {} cannot be read now ({}); left it untouched, playing on in memory without "
                      "saving, so that the saved profile is not overwritten", name, attempt.reason);
            {
                std::lock_guard lock(mutex_);
                saveTrouble_ = playerReason(attempt);
            }
            return;
        case OpenOutcome::Unusable:
            closeDatabase();
            break;
    }
    if (followLink_) {
        playInMemory(fmt::format("it is not a readable database ({}) and is reached through a link, which is "
                                 "not moved; left it untouched", attempt.reason), false);
        return;
    }
    AsideResult aside = moveAside(path_);
    if (!aside.moved) {
        Log::warn(kLog, "profile {} is not a readable database ({}) and could not be moved aside ({}); "
                  "left it untouched, the profile lives in memory for this run", name, attempt.reason, aside.error);
        std::lock_guard lock(mutex_);
        saveTrouble_ = "the file is damaged and could not be moved aside";
        return;
    }
    createFresh(fmt::format("profile {} is not a readable database ({}); moved it to {}", name, attempt.reason,
                            aside.where.string()));
}

bool KeyValueStore::readAsItIs(const OpenAttempt& failed) {
    // A full disk or no room for the shared-memory index keeps SQLite from opening the log, yet the
    // file can be read as it is, which is faithful only while no log or journal holds newer pages and
    // no other program is writing it (a lock).
    const int primary = failed.code & 0xff;
    std::error_code ec;
    const auto wal = fs::file_size(withSuffix(path_, "-wal"), ec);
    const bool walHoldsNothing = ec || wal == 0;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || !walHoldsNothing ||
        fs::exists(withSuffix(path_, "-journal"), ec)) {
        return false;
    }
    OpenAttempt asItIs = attemptOpen(false, true);
    closeDatabase();
    if (asItIs.outcome != OpenOutcome::ReadOnly) {
        return false;
    }
    // The writer opens the file again on its next round.
    playOnAndRetry(failed);
    return true;
}

void KeyValueStore::playOnAndRetry(const OpenAttempt& failed) {
    // The file's keys are read: memory holds the whole profile, so saving it later loses nothing.
    saving_ = true;
    reportedTrouble_ = true;
    const std::string reason = playerReason(failed);
    Log::warn(kLog, "cannot save the profile at {}: {}; playing on in memory with its {} keys, will retry ({})",
              path_.string(), reason, entries_.size(), failed.reason);
    std::lock_guard lock(mutex_);
    saveTrouble_ = reason;
}

void KeyValueStore::createFresh(std::string_view before) {
    OpenAttempt fresh = attemptOpen(true);
    if (fresh.outcome == OpenOutcome::Ok) {
        persistent_ = true;
        saving_ = true;
        if (before.empty()) {
            Log::info(kLog, "started a new profile at {}", path_.string());
        } else {
            Log::warn(kLog, "{} and started a fresh profile", before);
        }
        return;
    }
    closeDatabase();
    removeCreated(path_);
    if (!before.empty()) {
        Log::warn(kLog, "{}", before);
    }
    // Nothing is lost by trying again: the path held no profile.
    playInMemory(playerReason(fresh) + " (" + fresh.reason + ")", true);
}

void KeyValueStore::playInMemory(const std::string& reason, bool retry) {
    saving_ = retry;
    reportedTrouble_ = retry;
    Log::warn(kLog, "cannot save the profile at {}: {}; playing on in memory{}", path_.string(), reason,
              retry ? ", will retry" : " for this run");
    std::lock_guard lock(mutex_);
    saveTrouble_ = reason;
}

std::string KeyValueStore::playerReason(const OpenAttempt& attempt) {
    return attempt.code != 0 ? store_detail::playerReason(attempt.code, attempt.systemError) : attempt.reason;
}

KeyValueStore::OpenAttempt KeyValueStore::attemptOpen(bool create, bool immutable, bool load) {
    int rc;
    const char* vfs = settings_.vfs.empty() ? nullptr : settings_.vfs.c_str();
    // The path was found a regular file: a link put there since is not followed.
    const int noFollow = followLink_ ? 0 : SQLITE_OPEN_NOFOLLOW;
    if (immutable) {
        rc = sqlite3_open_v2(immutableUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | noFollow,
                             vfs);
    } else {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | noFollow;
        rc = sqlite3_open_v2(path_.c_str(), &db_, flags, vfs);
    }
    auto fail = [&](std::string_view step) {
        OpenOutcome outcome = fileIsAtFault(rc) ? OpenOutcome::Unusable : OpenOutcome::Unavailable;
        return OpenAttempt{outcome, fmt::format("{}: {}", step, describe(db_, rc)), rc, sqlite3_system_errno(db_)};
    };
    if (rc != SQLITE_OK) {
        return fail("open");
    }
    sqlite3_extended_result_codes(db_, 1);
    // Until the file has proven good, closing must not fold its write-ahead log into it (nor delete the
    // log): an unusable file moves aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, static_cast<int>(settings_.busyTimeout.count()));

    // Look before touching anything: a damaged or foreign file must move aside exactly as it was found.
    std::string check;
    if (!queryText(db_, "PRAGMA quick_check", check, rc)) {
        return fail("checking");
    }
    if (check != "ok") {
        return OpenAttempt{OpenOutcome::Unusable, fmt::format("integrity check: {}", check.substr(0, 200)),
                           SQLITE_CORRUPT};
    }
    bool hasTable = false;
    std::string foreign;
    if (!inspectSchema(db_, hasTable, foreign, rc)) {
        return fail("reading the schema");
    }
    if (!foreign.empty()) {
        return OpenAttempt{OpenOutcome::Unusable, "not a profile: " + foreign, SQLITE_NOTADB};
    }

    // The file is readable and ours. Whatever keeps us from writing it now (read-only file or folder,
    // a full disk, a lock) is not its fault: its keys are still used, and it stays as it is.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    OpenAttempt writing = readOnly ? OpenAttempt{OpenOutcome::ReadOnly, "the file is read-only", SQLITE_READONLY}
                                   : setUpForWriting();
    if (!load || (create && writing.outcome != OpenOutcome::Ok)) {
        return writing;
    }
    if (hasTable) {
        if (rc = loadRows(); rc != SQLITE_OK) {
            return fail("reading");
        }
    }
    return writing;
}

KeyValueStore::OpenAttempt KeyValueStore::setUpForWriting() {
    int rc = SQLITE_OK;
    auto fail = [&](std::string_view step) {
        OpenOutcome outcome = writingIsRefused(rc) ? OpenOutcome::ReadOnly : OpenOutcome::WriteLater;
        return OpenAttempt{outcome, fmt::format("{}: {}", step, describe(db_, rc)), rc, sqlite3_system_errno(db_)};
    };
    std::string mode;
    if (!queryText(db_, "PRAGMA journal_mode=WAL", mode, rc)) {
        return fail("switching to WAL");
    }
    if (mode != "wal") {
        return OpenAttempt{OpenOutcome::ReadOnly, fmt::format("the journal stays in mode '{}'", mode)};
    }
    // In WAL mode NORMAL survives any process kill; only a power cut may lose the last commits, never
    // the file. FULL would put an fsync into every commit.
    if (!exec(db_, "PRAGMA synchronous=NORMAL", rc) || !exec(db_, "PRAGMA journal_size_limit=1048576", rc) ||
        !exec(db_, kCreateTable, rc)) {
        return fail("setting up");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenAttempt{OpenOutcome::Ok, {}};
}

int KeyValueStore::loadRows() {
    Map loaded;
    std::size_t skipped = 0;
    std::string firstSkipped;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM profile", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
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
        return rc;
    }
    if (skipped > 0) {
        // Left in the file as they are; only a write of the same key replaces such a row.
        Log::warn(kLog, "profile {}: ignored {} rows that are not an int, float or text (first: {})",
                  path_.string(), skipped, firstSkipped.empty() ? "a row without key or type" : firstSkipped);
    }
    std::lock_guard lock(mutex_);
    entries_ = std::move(loaded);
    return SQLITE_OK;
}

bool KeyValueStore::readyToWrite(std::string& error, int& code) {
    code = 0;
    if (db_ == nullptr) {
        std::error_code ec;
        if (fs::path parent = path_.parent_path(); !parent.empty()) {
            fs::create_directories(parent, ec);
        }
        const bool existed = fs::exists(fs::symlink_status(path_, ec));
        if (existed && !fs::is_regular_file(fs::status(path_, ec))) {
            error = "the path is no longer a regular file";
            return false;
        }
        OpenAttempt attempt = attemptOpen(true, false, false);
        if (attempt.outcome != OpenOutcome::Ok) {
            closeDatabase();
            if (!existed) {
                removeCreated(path_);
            }
            error = attempt.reason;
            code = attempt.code;
            return false;
        }
    } else if (needsSetup_) {
        OpenAttempt attempt = setUpForWriting();
        if (attempt.outcome != OpenOutcome::Ok) {
            error = attempt.reason;
            code = attempt.code;
            return false;
        }
        needsSetup_ = false;
    }
    if (upsert_ == nullptr) {
        code = sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (code != SQLITE_OK) {
            error = "preparing the save statement: " + describe(db_, code);
            upsert_ = nullptr;
            return false;
        }
    }
    persistent_ = true;
    return true;
}

void KeyValueStore::closeDatabase() {
    if (upsert_ != nullptr) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

}  // namespace engine
