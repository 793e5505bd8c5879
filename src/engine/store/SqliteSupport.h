// SqliteSupport: what the store's sources share about SQLite; not for use outside the store.
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>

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

// Runs statements that answer nothing.
inline bool exec(sqlite3* db, const char* sql, int& rc) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

}  // namespace engine::store_detail
