// SqliteSupport: what the store's sources share about SQLite; not for use outside the store.
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

namespace engine::store_detail {

inline constexpr const char* kLog = "store";

// SQLite's own words for a failed call, with its result code.
inline std::string describe(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) == rc) {
        return fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
    }
    return fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
}

// Writes one key; the writer runs it for each changed key of a commit.
inline constexpr const char* kUpsertSql =
    "INSERT INTO profile(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// A failure in a player's words: SQLite's text, with the system's reason where SQLite only says
// "disk I/O error" or "unable to open database file" (a full disk, no file descriptor left).
inline std::string playerReason(int rc, int systemError) {
    const int primary = rc & 0xff;
    if (systemError != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)) {
        return fmt::format("{} ({})", sqlite3_errstr(rc), std::strerror(systemError));
    }
    return sqlite3_errstr(rc);
}

// Runs statements that answer nothing.
inline bool exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

// Whether a failed call says the file itself is damaged (so it may be moved aside). Only SQLite's
// verdict on the bytes counts: a full disk, an I/O error, a lock, missing permissions or no file
// descriptor left say nothing about the profile, and moving a healthy save aside for them loses it.
inline bool fileIsAtFault(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Whether a failure keeps writes out for good in this run (a read-only file or file system), as
// opposed to one that may pass (disk full, I/O error, a lock), after which saving is retried.
inline bool writingIsRefused(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

}  // namespace engine::store_detail
