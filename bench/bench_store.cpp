// Benchmarks of the profile store: the cost of a write and a read on the frame's path (goal < 100 ns
// with 500 keys present), the background commit of 500 changed keys (goal < 10 ms), and, for the
// ratio, SQLite committing every write in a transaction of its own.
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using game::ProfileStore;

constexpr int kKeys = 500;

fs::path scratchDir() {
    return fs::temp_directory_path() / ("skyramp-bench-store-" + std::to_string(::getpid()));
}

fs::path scratchFile(const std::string& name) {
    fs::create_directories(scratchDir());
    fs::path file = scratchDir() / name;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(fs::path(file.string() + suffix));
    }
    return file;
}

// The profile's own key families: 500 keys the size the game uses ("ButtonX11", "priceEngine9", ...).
std::vector<std::string> profileKeys() {
    std::vector<std::string> keys;
    for (int i = 0; static_cast<int>(keys.size()) < kKeys; ++i) {
        keys.push_back(game::ProfileKeys::buttonX(i % 12) + "_" + std::to_string(i / 12));
    }
    return keys;
}

// A persistent profile with 500 keys installed as the engine-wide store, its writer thread running.
struct InstalledProfile {
    explicit InstalledProfile(const std::string& name) : keys(profileKeys()) {
        engine::Log::setEcho(false);
        store = std::make_unique<KeyValueStore>(scratchFile(name));
        for (int i = 0; i < kKeys; ++i) {
            store->writeInt(keys[static_cast<std::size_t>(i)], i);
        }
        store->flush();
        KeyValueStore::setCurrent(store.get());
    }
    ~InstalledProfile() {
        KeyValueStore::setCurrent(nullptr);
        fs::path file = store->path();
        store.reset();
        fs::remove(file);
    }
    std::vector<std::string> keys;
    std::unique_ptr<KeyValueStore> store;
};

// Every write changes the value, so each one is a real change the writer has to commit.
void BM_ProfileWriteFloat(benchmark::State& state) {
    InstalledProfile profile("write.db");
    std::size_t i = 0;
    float value = 0.0f;
    for (auto _ : state) {
        ProfileStore::writeFloat(profile.keys[i], value);
        value += 1.0f;
        i = (i + 1) % profile.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileWriteFloat);

// The garage's case: the same value again every frame.
void BM_ProfileWriteFloatUnchanged(benchmark::State& state) {
    InstalledProfile profile("write-same.db");
    std::size_t i = 0;
    for (auto _ : state) {
        ProfileStore::writeFloat(profile.keys[i], 0.5f);
        i = (i + 1) % profile.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileWriteFloatUnchanged);

void BM_ProfileReadInt(benchmark::State& state) {
    InstalledProfile profile("read.db");
    std::size_t i = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum += ProfileStore::readInt(profile.keys[i]);
        i = (i + 1) % profile.keys.size();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileReadInt);

// A key formed on the spot, as the layout code does every frame.
void BM_ProfileReadFormedKey(benchmark::State& state) {
    InstalledProfile profile("read-formed.db");
    int k = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        sum += ProfileStore::readFloat(game::ProfileKeys::opacityFlag(k));
        k = (k + 1) % 12;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ProfileReadFormedKey);

// 500 changed keys, then flush(): the writer takes them under the lock and commits one transaction.
// The 500 writes themselves are timed too (about 500 x the write above, a few tens of microseconds).
void BM_BackgroundCommit500(benchmark::State& state) {
    InstalledProfile profile("commit.db");
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : profile.keys) {
            profile.store->writeInt(key, round);
        }
        profile.store->flush();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_BackgroundCommit500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same table and the same settings (WAL, synchronous=NORMAL), but every write committed by
// itself: what a store that writes through on the caller's thread would cost per write.
struct DirectSqlite {
    DirectSqlite(const std::string& name, const char* synchronous) : keys(profileKeys()) {
        file = scratchFile(name);
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "CREATE TABLE profile(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO profile(key, type, value) VALUES(?1, 'float', ?2) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::string& key : keys) {
            write(key, 0.0);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~DirectSqlite() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        fs::remove(file);
    }
    void write(const std::string& key, double value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_double(upsert, 2, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    fs::path file;
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
};

void BM_SqliteTransactionPerWrite(benchmark::State& state) {
    DirectSqlite direct("direct.db", "NORMAL");
    std::size_t i = 0;
    double value = 0.0;
    for (auto _ : state) {
        direct.write(direct.keys[i], value);  // autocommit: one transaction per statement
        value += 1.0;
        i = (i + 1) % direct.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteTransactionPerWrite)->Unit(benchmark::kMicrosecond);

// With an fsync per commit, as a store that promised durability against power cuts would pay.
void BM_SqliteTransactionPerWriteSyncFull(benchmark::State& state) {
    DirectSqlite direct("direct-full.db", "FULL");
    std::size_t i = 0;
    double value = 0.0;
    for (auto _ : state) {
        direct.write(direct.keys[i], value);
        value += 1.0;
        i = (i + 1) % direct.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteTransactionPerWriteSyncFull)->Unit(benchmark::kMicrosecond);

// 500 changed keys committed one transaction each: the counterpart of BM_BackgroundCommit500.
void BM_SqliteCommit500OneByOne(benchmark::State& state) {
    DirectSqlite direct("direct500.db", "NORMAL");
    double value = 0.0;
    for (auto _ : state) {
        value += 1.0;
        for (const std::string& key : direct.keys) {
            direct.write(key, value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SqliteCommit500OneByOne)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(scratchDir(), ec);
    return 0;
}
