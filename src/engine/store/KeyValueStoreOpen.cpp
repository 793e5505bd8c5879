// KeyValueStore's opening of its file: creating it, reading it back, and moving a damaged or
// unreadable file aside so that the game still starts.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteSupport.h"

#include <sqlite3.h>

#include <fcntl.h>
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

}  // namespace engine
