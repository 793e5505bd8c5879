// Helpers of the store tests: a scratch folder per test, the tests' common fixture and a look at the
// file through SQLite itself.
#pragma once

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace storetest {

namespace fs = std::filesystem;

// A fresh folder under the temp directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "store";
        path_ = fs::temp_directory_path() / ("skyramp-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // Tests take permissions away; give them back so that everything can be removed.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            ec.clear();
        }
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// The fixture of the KeyValueStoreTest suite, whose tests live in more than one file: a profile file
// in a fresh folder, and the log cleared so that a test sees only its own lines.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::clear(); }
    TempDir dir;
    fs::path file = dir / "profile.db";
};


// One row of the profile table as SQLite reports it.
struct Row {
    std::string type;       // the store's type column: int, float, text
    std::string valueType;  // SQLite's typeof(value)
    std::string text;       // the value as text
    double number = 0.0;    // the value as a number
};

// Reads the whole table through a connection of its own (as the sqlite3 tool would).
inline std::optional<std::map<std::string, Row>> readTable(const fs::path& file, std::string* error = nullptr) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, typeof(value), value, value FROM profile", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return std::nullopt;
    }
    std::map<std::string, Row> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto text = [&](int c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))) : std::string();
        };
        Row row{text(1), text(2), text(3), sqlite3_column_double(stmt, 4)};
        rows[text(0)] = row;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_close(db);
    return rows;
}

inline std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return "open failed: " + error;
    }
    sqlite3_busy_timeout(db, 1000);
    std::string answer;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        answer = std::string("prepare failed: ") + sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            answer += t ? t : "";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return answer;
}

inline bool execSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Files in `dir` whose name starts with `prefix`, sorted.
inline std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace storetest
